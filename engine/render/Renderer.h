#pragma once
// Draws a RenderFrame into the default framebuffer: the sky gradient as background, then the
// opaque mesh instances lit by the sun and ambient light, with fog, then the particle quads, unlit
// and alpha blended. Front faces turn clockwise on screen; back faces are culled.
#include <memory>

#include "engine/render/RenderFrame.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/StreamBuffer.h"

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
    struct ParticleUniforms {
        int view;
        int projection;
    };

    Renderer(std::unique_ptr<ShaderProgram> aMeshProgram, std::unique_ptr<ShaderProgram> aSkyProgram,
             std::unique_ptr<ShaderProgram> aParticleProgram);
    void DrawSky(const RenderFrame& aFrame);
    void DrawMeshes(const RenderFrame& aFrame);
    void DrawParticles(const RenderFrame& aFrame);

    std::unique_ptr<ShaderProgram> _meshProgram;
    std::unique_ptr<ShaderProgram> _skyProgram;
    std::unique_ptr<ShaderProgram> _particleProgram;
    MeshUniforms _mesh;
    SkyUniforms _sky;
    ParticleUniforms _particle;
    unsigned int _emptyVertexArray = 0;  // core profile draws need one bound, even without attributes
    unsigned int _particleVertexArray = 0;
    StreamBuffer _particleBuffer;  // the frame's ParticleQuads, one instance each
};

} // namespace Engine
