// The widget layer of the UI gallery drawn 1,000 times: collecting its quads from the widget tree
// beside appending the same quads by hand, and collecting plus drawing them through the widget
// renderer beside raw GL drawing the same quads: one upload, then per batch its texture bound and
// one draw call, with the same shader (image pages sampled, distance-field pages edged) and the
// same premultiplied blending, on copies of the same pages made by hand. The drawing pair needs an
// OpenGL context (SDL's offscreen driver); without one it reports an error and collection alone
// is measured.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UiDrawCollector.h"
#include "engine/ui/UiResources.h"
#include "game/shell/GameTypes.h"
#include "bench/support/RatioReporter.h"

namespace {

// The four benchmarks share one lazily built gallery. Its constructor loads the atlas and the
// scene, steps the world so the layout settles and, when a window and renderer exist, keeps a raw
// GL copy beside each texture the renderer creates. The collector turns the widget tree into a
// list of vertices, indices and batches; the two measured paths collect inside the timed loop,
// while the two baselines collect once beforehand and replay the result. A batch's texture id
// links the renderer's textures to the raw copies, and main pairs the benchmarks by name for the
// ratios.
constexpr Engine::IntSize kViewport{1080, 1920};
// The count is fixed through Iterations(), which also adds it to the benchmark names, as in
// BM_AppendSameQuads/iterations:1000. A change here must be repeated in the names given to the
// reporter in main.
constexpr int kDraws = 1000;

// The assets beside this source file, or those VELQOR_ASSETS names.
std::string AssetsFolder() {
    // An empty variable counts as unset. The fallback goes up twice from this source file, from
    // bench/ui_draw_bench.cpp to the folder holding bench, and so finds assets beside bench.
    if (const char* assets = std::getenv("VELQOR_ASSETS"); assets && *assets) return assets;
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string();
}

// A page's own GL texture for the raw baseline, made as the widget renderer makes its own:
// premultiplied image pages, mipmapped when the page has levels, clamped, linear.
struct RawTexture {
    GLuint id = 0;
    // Picks the branch of the fragment shader: alpha read as a distance, or the texel multiplied
    // as a colour.
    bool distanceField = false;
    // How many texels of distance the alpha range from 0 to 1 spans.
    float distanceRange = 0.0f;
};

// Needs a current GL context. The caller owns the returned texture; the gallery deletes those it
// keeps in its destructor.
RawTexture UploadRawTexture(const Engine::UiTexturePage& aPage) {
    RawTexture texture{0, aPage.kind == Engine::UiTextureKind::DistanceField, aPage.distanceRange};
    // Premultiplying works on a copy because the page is read-only here. The width is widened
    // first so that the product is not computed in int.
    std::vector<Engine::Color32> pixels(aPage.pixels, aPage.pixels + static_cast<std::size_t>(aPage.width) * aPage.height);
    // Distance-field pages are left as they are: their shader branch reads alpha alone, so there
    // is no colour to premultiply.
    if (!texture.distanceField)
        for (Engine::Color32& p : pixels) {
            // Adding 127 rounds to the nearest value: channel 201 at alpha 128 gives (25728 + 127)
            // / 255 = 101, where plain division would give 100.
            auto scale = [&](std::uint8_t aChannel) { return static_cast<std::uint8_t>((aChannel * p.a + 127) / 255); };
            p = {scale(p.r), scale(p.g), scale(p.b), p.a};
        }
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, aPage.width, aPage.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Set before the mipmaps are generated, because it bounds them: four levels give a maximum of
    // 3, so levels 1 to 3 are filled. One level gives 0, and the base image alone makes the
    // texture complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, aPage.mipLevels - 1);
    if (aPage.mipLevels > 1) glGenerateMipmap(GL_TEXTURE_2D);
    // GL's default minifying filter expects mipmaps, so a page with a single level needs plain
    // linear set explicitly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, aPage.mipLevels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// The gallery scene, laid out, in a world of its own; and a headless window when one can be made.
struct Gallery {
    // Null when no window could be made. The renderer then stays null as well, and both drawing
    // benchmarks skip themselves.
    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::UiRenderer> renderer;
    std::map<Engine::UiTextureId, RawTexture> rawTextures;  // by the widget renderer's id
    std::unique_ptr<Engine::World> world;
    Engine::UiDrawCollector collector;
    // The first loading error, or empty when everything loaded. Each benchmark checks it before
    // touching the world and skips with this text.
    std::string problem;

    Gallery() {
        Engine::Log::SetConsoleEnabled(false);
        Engine::WindowSettings settings;
        settings.title = "ui draw bench";
        settings.size = kViewport;
        settings.headless = true;
        settings.vsync = false;
        window = Engine::Window::Create(settings);
        if (window) renderer = Engine::UiRenderer::Create();

        Velqor::RegisterGameTypes();
        world = std::make_unique<Engine::World>();
        world->MakeCurrent();
        // Collect and Draw are given this same size. The raw vertex shader has half of it written
        // in as 540 by 960, so that x = 1080 maps to 1080 / 540 - 1 = 1; a new viewport size needs
        // new numbers there.
        world->SetScreenSize(kViewport.width, kViewport.height);
        world->AddModule<Engine::TweenModule>(*world);
        world->AddModule<Engine::UIModule>();
        auto& resources = world->AddModule<Engine::UiResources>();
        std::vector<std::string> errors = resources.Load(AssetsFolder() + "/resources/UI/Atlas.json");
        std::vector<std::string> sceneErrors =
            Engine::SceneFile::Load(*world, AssetsFolder() + "/scenes/UIGallery.json", "UIGallery");
        // Atlas errors stay in front, so when both loads fail the atlas error is the one reported.
        errors.insert(errors.end(), sceneErrors.begin(), sceneErrors.end());
        if (!errors.empty()) problem = errors.front();
        // No benchmark steps the world after this, so the collecting passes all read the same
        // settled widgets.
        for (int i = 0; i < 3; ++i) world->Frame(1.0 / 60.0);
        if (renderer)
            resources.UploadTextures([&](const Engine::UiTexturePage& aPage) {
                const Engine::UiTextureId id = renderer->CreateTexture(aPage);
                // Copied in the same callback that hands over the page, and filed under the id the
                // renderer gave it. An id of 0 gets no copy; a batch with an unknown id is drawn
                // with a white texel in the raw baseline.
                if (id != 0) rawTextures[id] = UploadRawTexture(aPage);
                return id;
            });
    }
    ~Gallery() {
        // GPU objects go before their context.
        for (const auto& [id, texture] : rawTextures) glDeleteTextures(1, &texture.id);
        world.reset();
        renderer.reset();
        window.reset();
    }
};

// Built on the first call, which comes after main has parsed the options, and kept until the
// program exits, so loading happens once and outside the timed loops.
Gallery& TheGallery() {
    static Gallery gallery;
    return gallery;
}

void Report(benchmark::State& aState, const Engine::UiDrawList& aList) {
    // Four vertices make a quad, so 400 vertices are reported as 100. Equal counters within a pair
    // show that both sides handled the same amount.
    aState.counters["quads"] = static_cast<double>(aList.Vertices().size() / 4);
    aState.counters["batches"] = static_cast<double>(aList.Batches().size());
}

void BM_CollectGalleryLayer(benchmark::State& aState) {
    Gallery& gallery = TheGallery();
    if (!gallery.problem.empty()) return aState.SkipWithError(gallery.problem.c_str());
    // Lives outside the loop so that constructing and freeing the list is not timed.
    Engine::UiDrawList list;
    for (auto _ : aState) {
        gallery.collector.Collect(*gallery.world, kViewport, list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    Report(aState, list);
}

// Baseline: the same quads appended to a list straight from a copy, without the widget tree.
void BM_AppendSameQuads(benchmark::State& aState) {
    Gallery& gallery = TheGallery();
    if (!gallery.problem.empty()) return aState.SkipWithError(gallery.problem.c_str());
    Engine::UiDrawList source;
    gallery.collector.Collect(*gallery.world, kViewport, source);
    Engine::UiDrawList list;
    const auto& vertices = source.Vertices();
    std::vector<Engine::UiTextureId> textures;
    // Flattens the batches to one texture per quad. A quad takes six indices, so a batch of 18
    // adds three entries. This relies on the batches following the order of the vertices.
    for (const Engine::UiBatch& batch : source.Batches())
        textures.insert(textures.end(), batch.indexCount / 6, batch.texture);
    for (auto _ : aState) {
        // Without this the list would grow by a whole layer on each iteration.
        list.Clear();
        for (std::size_t q = 0; q < textures.size(); ++q) {
            const Engine::Vector2 corners[4] = {vertices[q * 4].position, vertices[q * 4 + 1].position,
                                                vertices[q * 4 + 2].position, vertices[q * 4 + 3].position};
            const Engine::Vector2 uvs[4] = {vertices[q * 4].uv, vertices[q * 4 + 1].uv, vertices[q * 4 + 2].uv,
                                            vertices[q * 4 + 3].uv};
            // AddQuad takes one colour for the quad, so the first corner's is passed on.
            list.AddQuad(textures[q], corners, uvs, vertices[q * 4].color);
        }
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    Report(aState, list);
}

void BM_CollectAndDrawGalleryLayer(benchmark::State& aState) {
    Gallery& gallery = TheGallery();
    if (!gallery.problem.empty()) return aState.SkipWithError(gallery.problem.c_str());
    if (!gallery.renderer) return aState.SkipWithError("no OpenGL context here: drawing not measured");
    Engine::UiDrawList list;
    for (auto _ : aState) {
        gallery.collector.Collect(*gallery.world, kViewport, list);
        gallery.renderer->Draw(list, kViewport);
        // Waits for the GPU, so the time covers the drawing and not just the queueing of commands.
        // The raw baseline waits in the same way.
        glFinish();
    }
    Report(aState, list);
}

// The widget renderer's shaders, written out again for the baseline.
constexpr const char* kRawVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    gl_Position = vec4(aPosition / vec2(540.0, 960.0) - 1.0, 0.0, 1.0);
}
)";
// In the distance branch, alpha 128/255 is the edge and gives half coverage. With a range of 8 at
// one pixel per texel, alpha 120/255 gives -8/255 * 8 = -0.25, so coverage is about 0.25. The 1e-4
// floor prevents a division by zero where the coordinates do not change between pixels.
constexpr const char* kRawFragmentShader = R"(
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

// Baseline: the same vertices and indices uploaded once a frame and drawn batch by batch with
// the same textures, shader and blending.
void BM_RawUploadAndDrawSameQuads(benchmark::State& aState) {
    Gallery& gallery = TheGallery();
    if (!gallery.problem.empty()) return aState.SkipWithError(gallery.problem.c_str());
    if (!gallery.renderer) return aState.SkipWithError("no OpenGL context here: drawing not measured");
    Engine::UiDrawList list;
    gallery.collector.Collect(*gallery.world, kViewport, list);
    struct RawBatch {
        RawTexture texture;
        GLsizei count;
        // In bytes, as glDrawElements expects with an index buffer bound: a batch starting at
        // index 12 begins at 12 * 4 = 48.
        std::uintptr_t offset;
    };
    std::vector<RawBatch> batches;
    // Stands in for batches without a raw copy: multiplying by a white texel leaves the vertex
    // colour as it is.
    GLuint white = 0;
    const Engine::Color32 whiteTexel{255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &whiteTexel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    for (const Engine::UiBatch& batch : list.Batches()) {
        auto found = gallery.rawTextures.find(batch.texture);
        // Copies the GL name and not the texture, so the gallery still owns it; only the white
        // texture is deleted at the end.
        RawTexture texture = found != gallery.rawTextures.end() ? found->second : RawTexture{white, false, 0.0f};
        batches.push_back({texture, static_cast<GLsizei>(batch.indexCount), batch.firstIndex * sizeof(std::uint32_t)});
    }
    auto program = Engine::ShaderProgram::Build("raw widgets", kRawVertexShader, kRawFragmentShader);
    const GLint distanceFieldUniform = program->UniformLocation("uDistanceField");
    const GLint distanceRangeUniform = program->UniformLocation("uDistanceRange");
    GLuint vertexArray = 0, buffers[2] = {0, 0};
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(2, buffers);
    // Bound before the setup below, because it records the attribute layout and the index buffer
    // binding.
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glEnableVertexAttribArray(0);
    // The pointer call captures the buffer bound at that moment. The null offset requires position
    // to be the first member of UiVertex.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Engine::UiVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Engine::UiVertex),
                          reinterpret_cast<const void*>(offsetof(Engine::UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalized, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Engine::UiVertex),
                          reinterpret_cast<const void*>(offsetof(Engine::UiVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glUseProgram(program->Id());
    // glUniform calls act on the program in use, so this has to follow glUseProgram. Unit 0 is the
    // one made active below.
    glUniform1i(program->UniformLocation("uTexture"), 0);
    glEnable(GL_BLEND);
    // The source factor is one because the shader's colours are already multiplied by alpha; using
    // source alpha would darken translucent edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (auto _ : aState) {
        // Both buffers are still bound from the setup, so each upload refills the storage that the
        // vertex array refers to.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Vertices().size() * sizeof(Engine::UiVertex)),
                     list.Vertices().data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Indices().size() * sizeof(std::uint32_t)),
                     list.Indices().data(), GL_STREAM_DRAW);
        for (const RawBatch& batch : batches) {
            glBindTexture(GL_TEXTURE_2D, batch.texture.id);
            glUniform1i(distanceFieldUniform, batch.texture.distanceField ? 1 : 0);
            glUniform1f(distanceRangeUniform, batch.texture.distanceRange);
            glDrawElements(GL_TRIANGLES, batch.count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(batch.offset));
        }
        glFinish();
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &white);
    // The context is shared with the widget renderer, so blending, program and vertex array are
    // put back before returning.
    glDisable(GL_BLEND);
    glUseProgram(0);
    glBindVertexArray(0);
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vertexArray);
    Report(aState, list);
}

BENCHMARK(BM_CollectGalleryLayer)->Iterations(kDraws)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendSameQuads)->Iterations(kDraws)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CollectAndDrawGalleryLayer)->Iterations(kDraws)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawUploadAndDrawSameQuads)->Iterations(kDraws)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int aArgc, char** aArgv) {
    benchmark::Initialize(&aArgc, aArgv);
    // Each row names the measured benchmark first and its baseline second, with the iteration
    // suffix included.
    RatioReporter reporter({{"BM_CollectGalleryLayer/iterations:1000", "BM_AppendSameQuads/iterations:1000", ""},
                            {"BM_CollectAndDrawGalleryLayer/iterations:1000", "BM_RawUploadAndDrawSameQuads/iterations:1000", ""}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
