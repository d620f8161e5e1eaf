/*
 * Draws batched widget triangles with one shader that serves both image pages and distance-field
 * pages. CreateTexture turns pages into numbered textures; Draw streams the list's vertices and
 * indices into two buffers and issues the batches in list order, with Find resolving their texture
 * ids. Colour is premultiplied all the way, in the stored pages and in the vertex shader's output,
 * and the blend function in Draw depends on that.
 */
#include "engine/render/UiRenderer.h"

#include <epoxy/gl.h>

#include <cstddef>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/Mipmaps.h"

namespace Engine {
namespace {

// Maps pixel positions to clip space: in a viewport 800 wide the factor is 2/800, so x = 0 gives
// -1, x = 400 gives 0 and x = 800 gives 1. Vertex colours arrive with straight alpha and are
// premultiplied here.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uInverseHalfViewport;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    gl_Position = vec4(aPosition * uInverseHalfViewport - 1.0, 0.0, 1.0);
}
)";

// Pages hold premultiplied colour. A distance-field page is drawn with an edge one screen pixel
// wide, however much the glyph is scaled: the field's slope in screen pixels comes from how fast
// the uv changes across the pixel.
constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uDistanceField;
uniform float uDistanceRange;
out vec4 oColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    vec2 texelsPerPixel = fwidth(vUv) * vec2(textureSize(uTexture, 0));
    if (uDistanceField == 1) {
        float pixelsPerTexel = 1.0 / max(0.5 * (texelsPerPixel.x + texelsPerPixel.y), 1e-4);
        float distance = (texel.a - 128.0 / 255.0) * uDistanceRange * pixelsPerTexel;
        oColor = vColor * clamp(distance + 0.5, 0.0, 1.0);
    } else {
        oColor = vColor * texel;
    }
}
)";

} // namespace

// The shader build is the only step that can make this return null.
std::unique_ptr<UiRenderer> UiRenderer::Create() {
    auto program = ShaderProgram::Build("widgets", kVertexShader, kFragmentShader);
    if (!program) return nullptr;
    return std::unique_ptr<UiRenderer>(new UiRenderer(std::move(program)));
}

UiRenderer::UiRenderer(std::unique_ptr<ShaderProgram> aProgram) : _program(std::move(aProgram)) {
    const ShaderProgram& program = *_program;
    // The braces fill Uniforms in declaration order. All its fields are ints, so a swapped pair
    // would still compile and set the wrong uniform.
    _uniforms = {program.UniformLocation("uInverseHalfViewport"), program.UniformLocation("uDistanceField"),
                 program.UniformLocation("uDistanceRange"), program.UniformLocation("uTexture")};
    glUseProgram(program.Id());
    // A sampler's unit is stored in the program, so setting it once is enough; Draw binds its
    // textures to this same unit 0.
    glUniform1i(_uniforms.texture, 0);
    glUseProgram(0);

    glGenVertexArrays(1, &_vertexArray);
    glBindVertexArray(_vertexArray);
    // The attribute pointers below record the buffer bound at this moment. They stay valid when
    // Fill reallocates, since the storage changes but the buffer's id does not.
    glBindBuffer(GL_ARRAY_BUFFER, _vertices.Id());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    // The index buffer binding is part of the vertex array's state, so it is made while the array
    // is bound and not undone before the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices.Id());
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // Multiplying by a white texel leaves the vertex colour unchanged, so plain quads need no
    // shader path of their own.
    const Color32 white{255, 255, 255, 255};
    glGenTextures(1, &_white.id);
    glBindTexture(GL_TEXTURE_2D, _white.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Needs the GL context still current. The program and the stream buffers are freed by their own
// destructors afterwards.
UiRenderer::~UiRenderer() {
    for (const Texture& texture : _textures) glDeleteTextures(1, &texture.id);
    glDeleteTextures(1, &_white.id);
    glDeleteVertexArrays(1, &_vertexArray);
}

UiTextureId UiRenderer::CreateTexture(const UiTexturePage& aPage) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // The range test is written as a negated comparison so that NaN is refused too.
    if (aPage.width <= 0 || aPage.height <= 0 || aPage.pixels == nullptr || aPage.width > maxSize ||
        aPage.height > maxSize || aPage.mipLevels < 1 ||
        (aPage.kind == UiTextureKind::DistanceField && !(aPage.distanceRange > 0.0f))) {
        Log::Error(fmt::format("UI texture of {} by {} pixels cannot be uploaded (largest side {}, {} mipmap levels)",
                               aPage.width, aPage.height, maxSize, aPage.mipLevels));
        // Find resolves 0 to the white texture, so quads that use this result still draw,
        // untextured.
        return 0;
    }
    // Image pages are premultiplied here; distance-field pages go up as they are.
    const Color32* pixels = aPage.pixels;
    std::vector<Color32> premultiplied;
    if (aPage.kind == UiTextureKind::Image) {
        // Works on a copy, because the page's pixels are const. Premultiplying before the levels
        // are filtered keeps the colour of transparent pixels from bleeding into their neighbours.
        premultiplied.assign(aPage.pixels, aPage.pixels + static_cast<std::size_t>(aPage.width) * aPage.height);
        for (Color32& pixel : premultiplied) {
            auto scale = [&](std::uint8_t aChannel) {
                // Adding 127 rounds to nearest: channel 100 at alpha 130 gives 13127 / 255 = 51,
                // where plain division would give 50.
                return static_cast<std::uint8_t>((aChannel * pixel.a + 127) / 255);
            };
            pixel = {scale(pixel.r), scale(pixel.g), scale(pixel.b), pixel.a};
        }
        pixels = premultiplied.data();
    }

    Texture texture;
    texture.kind = aPage.kind;
    texture.distanceRange = aPage.distanceRange;
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    IntSize size{aPage.width, aPage.height};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The smaller levels are filtered here, each from the one above (see Mipmaps.h), down to the
    // page's count or to a single pixel.
    int levels = 1;
    // Declared outside the loop because pixels points into it from one pass to the next.
    std::vector<Color32> level;
    for (; levels < aPage.mipLevels && (size.width > 1 || size.height > 1); ++levels) {
        // The call reads the previous level through pixels and the old size before the assignment
        // replaces that data, so size and pixels may only be updated afterwards.
        level = HalveImage(pixels, size);
        size = HalvedSize(size);
        pixels = level.data();
        glTexImage2D(GL_TEXTURE_2D, levels, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Three uploaded levels are numbered 0 to 2. Without this limit GL would expect a chain down
    // to a single pixel, and a shorter one would make the texture incomplete for mipmap filtering.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    _textures.push_back(texture);
    // Taken after the push, so the first page gets id 1 and 0 stays free for white.
    return static_cast<UiTextureId>(_textures.size());
}

// The reference may point into _textures, so it must not be kept across a CreateTexture call,
// which can move the elements.
const UiRenderer::Texture& UiRenderer::Find(UiTextureId aId) {
    if (aId == 0) return _white;
    if (aId > 0 && static_cast<std::size_t>(aId) <= _textures.size()) return _textures[static_cast<std::size_t>(aId) - 1];
    // The insertion succeeds just once per id, so a bad id is logged a single time and not on
    // every frame.
    if (_reportedUnknown.insert(aId).second)
        Log::Error(fmt::format("UI texture {} is not one the widget renderer made; drawn white", aId));
    return _white;
}

void UiRenderer::Draw(const UiDrawList& aList, IntSize aViewport) {
    // An empty viewport must stop here, since the uniform below divides by its sides.
    if (aList.Empty() || aViewport.Empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, aViewport.width, aViewport.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // The source factor is one because the colours already include their alpha; multiplying by
    // alpha again would darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program->Id());
    glUniform2f(_uniforms.inverseHalfViewport, 2.0f / static_cast<float>(aViewport.width),
                2.0f / static_cast<float>(aViewport.height));

    // Bound before the index buffer is filled: that Fill binds GL_ELEMENT_ARRAY_BUFFER, which
    // would otherwise alter whichever vertex array was current.
    glBindVertexArray(_vertexArray);
    _vertices.Fill(GL_ARRAY_BUFFER, aList.Vertices().data(), aList.Vertices().size() * sizeof(UiVertex));
    _indices.Fill(GL_ELEMENT_ARRAY_BUFFER, aList.Indices().data(), aList.Indices().size() * sizeof(std::uint32_t));
    glActiveTexture(GL_TEXTURE0);
    // Matches neither 0 nor 1, so the first batch always sets the uniform.
    int distanceField = -1;
    for (const UiBatch& batch : aList.Batches()) {
        const Texture& texture = Find(batch.texture);
        glBindTexture(GL_TEXTURE_2D, texture.id);
        int isDistanceField = texture.kind == UiTextureKind::DistanceField ? 1 : 0;
        if (isDistanceField != distanceField) {
            distanceField = isDistanceField;
            glUniform1i(_uniforms.distanceField, distanceField);
        }
        // Scales the field's alpha to a distance in texels. With a range of 4 and a glyph drawn at
        // twice its size, an alpha 1/16 above the edge value is 0.25 texel or 0.5 pixel, which is
        // just full coverage.
        if (isDistanceField) glUniform1f(_uniforms.distanceRange, texture.distanceRange);
        // The offset is in bytes: a first index of 6 starts at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(batch.firstIndex) * sizeof(std::uint32_t)));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    // Depth test, face culling and scissor test stay off, so whatever draws next has to enable
    // what it needs.
    glDisable(GL_BLEND);
}

} // namespace Engine
