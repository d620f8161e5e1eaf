// The widget layer of the UI gallery drawn 1,000 times: collecting its quads from the widget tree
// beside appending the same quads by hand, and collecting plus drawing them through the widget
// renderer beside one raw upload and draw call of the same quads. The drawing pair needs an
// OpenGL context (SDL's offscreen driver); without one it reports an error and collection alone
// is measured.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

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

namespace {

constexpr Engine::IntSize kViewport{1080, 1920};
constexpr int kDraws = 1000;

// The assets beside this source file, or those VELQOR_ASSETS names.
std::string AssetsFolder() {
    if (const char* assets = std::getenv("VELQOR_ASSETS"); assets && *assets) return assets;
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string();
}

// The gallery scene, laid out, in a world of its own; and a headless window when one can be made.
struct Gallery {
    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::UiRenderer> renderer;
    std::unique_ptr<Engine::World> world;
    Engine::UiDrawCollector collector;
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
        world->SetScreenSize(kViewport.width, kViewport.height);
        world->AddModule<Engine::TweenModule>(*world);
        world->AddModule<Engine::UIModule>();
        auto& resources = world->AddModule<Engine::UiResources>();
        std::vector<std::string> errors = resources.Load(AssetsFolder() + "/resources/UI/Atlas.json");
        std::vector<std::string> sceneErrors =
            Engine::SceneFile::Load(*world, AssetsFolder() + "/scenes/UIGallery.json", "UIGallery");
        errors.insert(errors.end(), sceneErrors.begin(), sceneErrors.end());
        if (!errors.empty()) problem = errors.front();
        for (int i = 0; i < 3; ++i) world->Frame(1.0 / 60.0);
        if (renderer)
            resources.UploadTextures([&](const Engine::UiTexturePage& aPage) { return renderer->CreateTexture(aPage); });
    }
    ~Gallery() {
        // GPU objects go before their context.
        world.reset();
        renderer.reset();
        window.reset();
    }
};

Gallery& TheGallery() {
    static Gallery gallery;
    return gallery;
}

void Report(benchmark::State& aState, const Engine::UiDrawList& aList) {
    aState.counters["quads"] = static_cast<double>(aList.Vertices().size() / 4);
    aState.counters["batches"] = static_cast<double>(aList.Batches().size());
}

void BM_CollectGalleryLayer(benchmark::State& aState) {
    Gallery& gallery = TheGallery();
    if (!gallery.problem.empty()) return aState.SkipWithError(gallery.problem.c_str());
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
    for (const Engine::UiBatch& batch : source.Batches())
        textures.insert(textures.end(), batch.indexCount / 6, batch.texture);
    for (auto _ : aState) {
        list.Clear();
        for (std::size_t q = 0; q < textures.size(); ++q) {
            const Engine::Vector2 corners[4] = {vertices[q * 4].position, vertices[q * 4 + 1].position,
                                                vertices[q * 4 + 2].position, vertices[q * 4 + 3].position};
            const Engine::Vector2 uvs[4] = {vertices[q * 4].uv, vertices[q * 4 + 1].uv, vertices[q * 4 + 2].uv,
                                            vertices[q * 4 + 3].uv};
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
        glFinish();
    }
    Report(aState, list);
}

// Baseline: the same vertices and indices uploaded and drawn in one call with a flat shader.
void BM_RawUploadAndDrawSameQuads(benchmark::State& aState) {
    Gallery& gallery = TheGallery();
    if (!gallery.problem.empty()) return aState.SkipWithError(gallery.problem.c_str());
    if (!gallery.renderer) return aState.SkipWithError("no OpenGL context here: drawing not measured");
    Engine::UiDrawList list;
    gallery.collector.Collect(*gallery.world, kViewport, list);
    auto program = Engine::ShaderProgram::Build(
        "flat", "layout(location = 0) in vec2 aPosition;\nlayout(location = 2) in vec4 aColor;\nout vec4 vColor;\n"
                "void main() { vColor = aColor; gl_Position = vec4(aPosition / vec2(540.0, 960.0) - 1.0, 0.0, 1.0); }\n",
        "in vec4 vColor;\nout vec4 oColor;\nvoid main() { oColor = vColor; }\n");
    GLuint vertexArray = 0, buffers[2] = {0, 0};
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(2, buffers);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Engine::UiVertex), nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Engine::UiVertex),
                          reinterpret_cast<const void*>(offsetof(Engine::UiVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glUseProgram(program->Id());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (auto _ : aState) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Vertices().size() * sizeof(Engine::UiVertex)),
                     list.Vertices().data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Indices().size() * sizeof(std::uint32_t)),
                     list.Indices().data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(list.Indices().size()), GL_UNSIGNED_INT, nullptr);
        glFinish();
    }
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

BENCHMARK_MAIN();
