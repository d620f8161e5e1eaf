#pragma once
// Draws a RenderFrame into the default framebuffer: the sky gradient as background, then the
// opaque mesh instances lit by the sun and ambient light, with fog. Front faces turn clockwise
// on screen; back faces are culled.
#include <memory>

#include "engine/render/RenderFrame.h"
#include "engine/render/ShaderProgram.h"

namespace Engine {

class Renderer {
public:
    // Builds the shaders in the current GL context; null, with the reason logged, when they fail.
    static std::unique_ptr<Renderer> Create();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Draw(const RenderFrame& aFrame);

private:
    struct MeshUniforms {
        int model;
        int normalMatrix;
        int view;
        int projection;
        int color;
        int sunDirection;
        int sunColor;
        int ambient;
        int fogMode;
        int fogColor;
        int fogEnd;
        int fogInverseRange;
        int fogDensity;
    };
    struct SkyUniforms {
        int inverseViewProjection;
        int top;
        int horizon;
    };

    Renderer(std::unique_ptr<ShaderProgram> aMeshProgram, std::unique_ptr<ShaderProgram> aSkyProgram);
    void DrawSky(const RenderFrame& aFrame);
    void DrawMeshes(const RenderFrame& aFrame);

    std::unique_ptr<ShaderProgram> _meshProgram;
    std::unique_ptr<ShaderProgram> _skyProgram;
    MeshUniforms _mesh;
    SkyUniforms _sky;
    unsigned int _emptyVertexArray = 0;  // core profile draws need one bound, even without attributes
};

} // namespace Engine
