// Loading a generated scene of 2,000 objects: the parse share (worker thread), the build share
// (main thread, spread over frames) and the longest main-thread slice of a frame while it loads;
// unloading it over frames, its longest frame beside destroying the whole scene at once.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/World.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "game/shell/GameTypes.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration aDuration) { return std::chrono::duration<double, std::milli>(aDuration).count(); }

// CPU time of the calling thread: main-thread work measured apart from what else the machine runs.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// 200 roots of ten objects each: a rider-like tree with a renderer on every node.
fs::path WriteGeneratedScene() {
    fs::path folder = fs::temp_directory_path() / "velqor-scene-bench";
    fs::create_directories(folder);
    std::string text = R"({"objects": [)";
    for (int root = 0; root < 200; ++root) {
        text += std::string(root ? "," : "") + R"({"name": "Group)" + std::to_string(root) +
                R"(", "transform": {"position": [1, 0, 2]}, "children": [)";
        for (int child = 0; child < 9; ++child)
            text += std::string(child ? "," : "") + R"({"name": "Part)" + std::to_string(child) +
                    R"(", "transform": {"position": [0, 1, 0], "rotation": [0, 45, 0]}, "components": [{"type": "MeshRenderer"}]})";
        text += "]}";
    }
    std::ofstream(folder / "Generated.json") << text << "]}";
    return folder;
}

void BM_ParseScene(benchmark::State& aState) {
    fs::path file = WriteGeneratedScene() / "Generated.json";
    for (auto _ : aState) {
        nlohmann::json document;
        benchmark::DoNotOptimize(Engine::SceneFile::ReadJson(file.string(), document));
    }
}
BENCHMARK(BM_ParseScene)->Unit(benchmark::kMillisecond);

void BM_BuildScene(benchmark::State& aState) {
    fs::path file = WriteGeneratedScene() / "Generated.json";
    nlohmann::json document;
    Engine::SceneFile::ReadJson(file.string(), document);
    Engine::World world;
    world.MakeCurrent();
    for (auto _ : aState) {
        Engine::Scene& scene = world.CreateScene("Generated", false);
        auto errors = Engine::SceneFile::Build(world, scene, document, "Generated.json");
        world.ActivateScene(scene);
        aState.PauseTiming();
        world.UnloadScene(scene);
        aState.ResumeTiming();
    }
}
BENCHMARK(BM_BuildScene)->Unit(benchmark::kMillisecond);

// The whole asynchronous load as the game sees it: frames until done, and the longest one.
void BM_AsyncLoadFrames(benchmark::State& aState) {
    fs::path folder = WriteGeneratedScene();
    Engine::World world;
    world.MakeCurrent();
    auto& scenes = world.AddModule<Engine::SceneManager>(world, folder);
    scenes.SetBackgroundLoadingPriority(static_cast<Engine::ThreadPriority>(aState.range(0)));
    scenes.SetReproducible(false);  // as in a windowed run: frames go on while the worker parses
    double longest = 0.0;
    int frames = 0;
    for (auto _ : aState) {
        auto op = scenes.LoadSceneAsync("Generated");
        frames = 0;
        while (!op->IsDone()) {
            Clock::time_point start = Clock::now();
            world.Frame(1.0 / 60.0);
            longest = std::max(longest, Milliseconds(Clock::now() - start));
            if (op->Progress() > 0.05f) ++frames;  // past the parse: frames that build or activate
        }
        aState.PauseTiming();
        world.UnloadScene(*world.FindScene("Generated"));
        aState.ResumeTiming();
    }
    aState.counters["building_frames"] = frames;
    aState.counters["longest_frame_ms"] = longest;
}
BENCHMARK(BM_AsyncLoadFrames)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The asynchronous unload: frames until done and the longest one, against the one frame that
// destroying every object at once takes (the ratio is longest frame / at once), in main-thread
// CPU time.
void BM_AsyncUnloadFrames(benchmark::State& aState) {
    fs::path folder = WriteGeneratedScene();
    Engine::World world;
    world.MakeCurrent();
    auto& scenes = world.AddModule<Engine::SceneManager>(world, folder);
    scenes.SetBackgroundLoadingPriority(static_cast<Engine::ThreadPriority>(aState.range(0)));
    double longest = 0.0;
    double atOnce = 0.0;
    int frames = 0;
    for (auto _ : aState) {
        aState.PauseTiming();
        scenes.LoadScene("Generated");
        double start = ThreadMilliseconds();
        world.UnloadScene(*world.FindScene("Generated"));
        atOnce = std::max(atOnce, ThreadMilliseconds() - start);
        scenes.LoadScene("Generated");
        world.Frame(1.0 / 60.0);  // the new objects' first frame is not the unload's
        aState.ResumeTiming();
        auto op = scenes.UnloadSceneAsync("Generated");
        frames = 0;
        while (!op->IsDone()) {
            start = ThreadMilliseconds();
            world.Frame(1.0 / 60.0);
            longest = std::max(longest, ThreadMilliseconds() - start);
            ++frames;
        }
    }
    aState.counters["unloading_frames"] = frames;
    aState.counters["longest_frame_ms"] = longest;
    aState.counters["at_once_ms"] = atOnce;
    aState.counters["longest_vs_at_once"] = atOnce > 0.0 ? longest / atOnce : 0.0;
}
BENCHMARK(BM_AsyncUnloadFrames)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    Velqor::RegisterGameTypes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
