// Loading a generated scene of 2,000 objects: the parse share (worker thread), the build share
// (main thread, spread over frames); then loading and unloading scenes of 500 to 32,000 objects
// over frames at every background-loading priority, each with its longest frame in main-thread
// CPU time against the 16.7 ms frame budget (said plainly at the end, per case), and the unload's
// longest frame beside destroying the whole scene at once.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "engine/core/World.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "game/shell/GameTypes.h"

namespace {

namespace fs = std::filesystem;
// CPU time of the calling thread: main-thread work measured apart from what else the machine runs.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// Longest frame per case ("load 32000 objects, priority 1"), printed against the budget at the end.
std::map<std::pair<std::string, std::pair<int, int>>, double> gLongestFrames;

std::string SceneName(int aObjects) { return "Generated" + std::to_string(aObjects); }

// aObjects / 10 roots of ten objects each: a rider-like tree with a renderer on every node.
fs::path WriteGeneratedScene(int aObjects = 2000) {
    fs::path folder = fs::temp_directory_path() / "velqor-scene-bench";
    fs::create_directories(folder);
    const fs::path file = folder / (SceneName(aObjects) + ".json");
    if (fs::exists(file)) return folder;
    std::string text = R"({"objects": [)";
    for (int root = 0; root < aObjects / 10; ++root) {
        text += std::string(root ? "," : "") + R"({"name": "Group)" + std::to_string(root) +
                R"(", "transform": {"position": [1, 0, 2]}, "children": [)";
        for (int child = 0; child < 9; ++child)
            text += std::string(child ? "," : "") + R"({"name": "Part)" + std::to_string(child) +
                    R"(", "transform": {"position": [0, 1, 0], "rotation": [0, 45, 0]}, "components": [{"type": "MeshRenderer"}]})";
        text += "]}";
    }
    std::ofstream(file.string() + ".part") << text << "]}";
    fs::rename(file.string() + ".part", file);
    return folder;
}

void BM_ParseScene(benchmark::State& aState) {
    fs::path file = WriteGeneratedScene() / "Generated2000.json";
    for (auto _ : aState) {
        nlohmann::json document;
        benchmark::DoNotOptimize(Engine::SceneFile::ReadJson(file.string(), document));
    }
}
BENCHMARK(BM_ParseScene)->Unit(benchmark::kMillisecond);

void BM_BuildScene(benchmark::State& aState) {
    fs::path file = WriteGeneratedScene() / "Generated2000.json";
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

// The whole asynchronous load as the game sees it: frames until done, and the longest one in
// main-thread CPU time (the worker's parse runs beside the frames).
void BM_AsyncLoadFrames(benchmark::State& aState) {
    const int objects = static_cast<int>(aState.range(0));
    const int priority = static_cast<int>(aState.range(1));
    fs::path folder = WriteGeneratedScene(objects);
    Engine::World world;
    world.MakeCurrent();
    auto& scenes = world.AddModule<Engine::SceneManager>(world, folder);
    scenes.SetBackgroundLoadingPriority(static_cast<Engine::ThreadPriority>(priority));
    scenes.SetReproducible(false);  // as in a windowed run: frames go on while the worker parses
    double longest = 0.0;
    float longestAt = 0.0f;  // the progress before the longest frame: 0.9 is the activation's frame
    int frames = 0;
    for (auto _ : aState) {
        auto op = scenes.LoadSceneAsync(SceneName(objects));
        frames = 0;
        while (!op->IsDone()) {
            const float progressBefore = op->Progress();
            const double start = ThreadMilliseconds();
            world.Frame(1.0 / 60.0);
            const double spent = ThreadMilliseconds() - start;
            if (spent > longest) {
                longest = spent;
                longestAt = progressBefore;
            }
            if (op->Progress() > 0.05f) ++frames;  // past the parse: frames that build or activate
        }
        if (op->Failed()) aState.SkipWithError("the scene did not load");
        aState.PauseTiming();
        if (world.ObjectCountIn(*world.FindScene(SceneName(objects))) != static_cast<std::size_t>(objects))
            aState.SkipWithError("the scene loaded with a wrong number of objects");
        world.UnloadScene(*world.FindScene(SceneName(objects)));
        aState.ResumeTiming();
    }
    aState.counters["building_frames"] = frames;
    aState.counters["longest_frame_ms"] = longest;
    aState.counters["longest_at_progress"] = longestAt;
    gLongestFrames[{"load", {objects, priority}}] = longest;
}

// The asynchronous unload: frames until done and the longest one, against the one frame that
// destroying every object at once takes (the ratio is longest frame / at once), in main-thread
// CPU time.
void BM_AsyncUnloadFrames(benchmark::State& aState) {
    const int objects = static_cast<int>(aState.range(0));
    const int priority = static_cast<int>(aState.range(1));
    fs::path folder = WriteGeneratedScene(objects);
    const std::string name = SceneName(objects);
    Engine::World world;
    world.MakeCurrent();
    auto& scenes = world.AddModule<Engine::SceneManager>(world, folder);
    scenes.SetBackgroundLoadingPriority(static_cast<Engine::ThreadPriority>(priority));
    double longest = 0.0;
    double atOnce = 0.0;
    int frames = 0;
    for (auto _ : aState) {
        aState.PauseTiming();
        scenes.LoadScene(name);
        double start = ThreadMilliseconds();
        world.UnloadScene(*world.FindScene(name));
        atOnce = std::max(atOnce, ThreadMilliseconds() - start);
        scenes.LoadScene(name);
        world.Frame(1.0 / 60.0);  // the new objects' first frame is not the unload's
        aState.ResumeTiming();
        auto op = scenes.UnloadSceneAsync(name);
        frames = 0;
        while (!op->IsDone()) {
            start = ThreadMilliseconds();
            world.Frame(1.0 / 60.0);
            longest = std::max(longest, ThreadMilliseconds() - start);
            ++frames;
        }
        if (world.FindScene(name) != nullptr) aState.SkipWithError("the scene was not unloaded");
    }
    aState.counters["unloading_frames"] = frames;
    aState.counters["longest_frame_ms"] = longest;
    aState.counters["at_once_ms"] = atOnce;
    aState.counters["longest_vs_at_once"] = atOnce > 0.0 ? longest / atOnce : 0.0;
    gLongestFrames[{"unload", {objects, priority}}] = longest;
}

void SceneSizesAndPriorities(benchmark::internal::Benchmark* aBenchmark) {
    for (int objects : {500, 2000, 8000, 32000})
        for (int priority = 0; priority < 4; ++priority) aBenchmark->Args({objects, priority});
    aBenchmark->Iterations(2)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_AsyncLoadFrames)->Apply(SceneSizesAndPriorities);
BENCHMARK(BM_AsyncUnloadFrames)->Apply(SceneSizesAndPriorities);

} // namespace

int main(int argc, char** argv) {
    Velqor::RegisterGameTypes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [key, longest] : gLongestFrames)
        std::printf("%s of %d objects at priority %d: longest frame %.2f ms%s\n", key.first.c_str(), key.second.first,
                    key.second.second, longest,
                    longest <= kFrameBudgetMs ? " (goal met: within 16.7 ms)" : " GOAL MISSED: over the 16.7 ms budget");
    benchmark::Shutdown();
    return 0;
}
