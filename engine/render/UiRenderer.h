#pragma once
// Draws the widget layer (a UiDrawList) over the frame already in the default framebuffer, in
// one ordered pass: one draw call per batch, alpha blended, no depth test. Owns the textures of
// the UI's atlas pages; texture 0 is plain white.
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/math/IntSize.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/StreamBuffer.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

class UiRenderer {
public:
    // Builds the shader and buffers in the current GL context; null, with the reason logged,
    // when they fail.
    static std::unique_ptr<UiRenderer> Create();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Uploads a page and returns its id; 0, with the reason logged, when the page cannot be used.
    UiTextureId CreateTexture(const UiTexturePage& aPage);
    // Pixel positions of the list map onto aViewport with the origin at the bottom-left.
    void Draw(const UiDrawList& aList, IntSize aViewport);

private:
    struct Uniforms {
        int inverseHalfViewport;
        int distanceField;
        int distanceRange;
        int texture;
    };
    struct Texture {
        unsigned int id = 0;
        UiTextureKind kind = UiTextureKind::Image;
        float distanceRange = 0.0f;
    };

    explicit UiRenderer(std::unique_ptr<ShaderProgram> aProgram);
    const Texture& Find(UiTextureId aId);

    std::unique_ptr<ShaderProgram> _program;
    Uniforms _uniforms;
    unsigned int _vertexArray = 0;
    StreamBuffer _vertices;
    StreamBuffer _indices;
    Texture _white;
    std::vector<Texture> _textures;               // texture id n is _textures[n - 1]
    std::unordered_set<UiTextureId> _reportedUnknown;
};

} // namespace Engine
