// A whole headless race: the main scene with a level, every rider and track object, the screens,
// and the autoplay bot riding through the real input path. It reports game seconds simulated per
// wall second and heap allocations per race frame once the first race (the warm-up of every pool)
// is over, beside the sandbox scene's frame (physics, a ragdoll and a trigger gate) run the same way
// as its baseline.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/race/bot/RaceBot.h"
#include "game/shell/GameTypes.h"
#include "game/states/StateManager.h"

namespace {

constexpr long long kFrames = 4800;  // 80 s of game time: the first race and most of the next two
constexpr long long kWarmUp = 300;   // the level loaded and the race under way

struct Measure {
    double gameSecondsPerWallSecond = 0.0;  // over every frame after warm-up
    double microsecondsPerFrame = 0.0;      // over the frames measured (the race's: state Run)
    double allocationsPerFrame = 0.0;       // the same frames
    long long raceFrames = 0;               // measured frames spent in the race (state Run)
    long long framesAllocating = 0;         // measured frames with at least one allocation
    std::size_t mostInAFrame = 0;
    // The first race is the warm-up of the allocation count: every pool, list and queue meets its
    // first use there. Its race frames after kWarmUp are counted apart.
    long long firstRaceFrames = 0;
    std::size_t firstRaceAllocations = 0;
};

Measure RunScene(const std::string& aScene, bool aRace) {
    std::string data = (std::filesystem::temp_directory_path() / ("race-bench-" + std::to_string(::getpid()) + "-" + aScene)).string();
    Engine::AppOptions options;
    options.appName = "velqor-bench";
    options.assetsDir = VELQOR_ASSETS_DIR;
    options.scene = aScene;
    options.headless = true;
    options.frames = kFrames;
    options.seed = 1;
    options.dataDir = data;
    options.resetProgress = true;
    options.noAnalytics = true;

    Engine::Application app(options);
    std::unique_ptr<RaceBot> bot;
    app.SetSetup([&](Engine::World& aWorld) {
        if (!aRace) return;
        auto& input = aWorld.GetModule<Engine::InputModule>()->SetSource(std::make_unique<Engine::ScriptedInputSource>());
        bot = std::make_unique<RaceBot>(input, std::vector<RaceBot::Plan>{RaceBot::Plan::Finish});
    });
    // Each frame is measured from its before-frame call (after the bot's input) to its after-frame
    // call, so the last one does not take in the shutdown; the race counts only frames that ran in
    // state Run (not the loads, screens and claims between races).
    long long frame = 0;
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point ended;
    std::chrono::steady_clock::time_point frameStart;
    std::size_t frameAllocations = 0;
    bool measuring = false;
    bool firstRace = aRace;  // until the race first leaves state Run
    bool wasRunning = false;
    double measuredSeconds = 0.0;
    long long measuredFrames = 0;
    std::size_t countedAllocations = 0;
    long long countedFrames = 0;
    Measure measure;
    auto close = [&] {
        if (!measuring) return;
        measuredSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
        ++measuredFrames;
        const std::size_t inFrame = gAllocations.load() - frameAllocations;
        if (firstRace) {
            ++measure.firstRaceFrames;
            measure.firstRaceAllocations += inFrame;
            return;
        }
        countedAllocations += inFrame;
        if (inFrame > 0) ++measure.framesAllocating;
        measure.mostInAFrame = std::max(measure.mostInAFrame, inFrame);
        ++countedFrames;
    };
    app.SetBeforeFrame([&](Engine::World& aWorld) {
        if (frame == kWarmUp) started = std::chrono::steady_clock::now();
        StateManager* states = StateManager::Instance();
        bool running = states && states->GameState() == StateManager::GameStates::Run;
        if (wasRunning && !running) firstRace = false;
        wasRunning = running;
        measuring = frame >= kWarmUp && (!aRace || running);
        if (bot) bot->BeforeFrame(aWorld);
        frameAllocations = gAllocations.load();
        frameStart = std::chrono::steady_clock::now();
        ++frame;
    });
    app.SetAfterFrame([&](Engine::World&) {
        close();
        measuring = false;
        ended = std::chrono::steady_clock::now();
    });
    app.Run();
    double wall = std::chrono::duration<double>(ended - started).count();
    measure.gameSecondsPerWallSecond = static_cast<double>(kFrames - kWarmUp) / 60.0 / wall;
    measure.raceFrames = aRace ? countedFrames : 0;
    if (measuredFrames > 0) measure.microsecondsPerFrame = measuredSeconds * 1e6 / static_cast<double>(measuredFrames);
    if (countedFrames > 0) measure.allocationsPerFrame = static_cast<double>(countedAllocations) / static_cast<double>(countedFrames);
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return measure;
}

} // namespace

int main() {
    Engine::Log::SetConsoleEnabled(false);
    Velqor::RegisterGameTypes();
    Measure sandbox = RunScene("Sandbox", false);
    Measure race = RunScene("Main", true);
    std::printf("%-28s %12s %14s %14s\n", "run", "game s/wall s", "us/frame", "allocs/frame");
    std::printf("%-28s %12.1f %14.1f %14.2f\n", "BM_SandboxFrame (baseline)", sandbox.gameSecondsPerWallSecond,
                sandbox.microsecondsPerFrame, sandbox.allocationsPerFrame);
    std::printf("%-28s %12.1f %14.1f %14.2f\n", "BM_RaceFrame", race.gameSecondsPerWallSecond, race.microsecondsPerFrame,
                race.allocationsPerFrame);
    std::printf("BM_RaceFrame / BM_SandboxFrame: %.2fx frame time\n", race.microsecondsPerFrame / sandbox.microsecondsPerFrame);
    std::printf("first race (the allocations' warm-up): %zu allocations in %lld race frames after frame %lld\n",
                race.firstRaceAllocations, race.firstRaceFrames, kWarmUp);
    std::printf("race frames counted after the first race (state Run): %lld\n", race.raceFrames);
    if (race.raceFrames == 0) std::printf("GOAL MISSED: the bot never reached a second race, the race figure is not a race\n");
    if (race.microsecondsPerFrame > 1e6 / 60.0) std::printf("GOAL MISSED: a race frame takes longer than real time\n");
    std::printf("race frames allocating: %lld of %lld, most in one frame: %zu\n", race.framesAllocating, race.raceFrames,
                race.mostInAFrame);
    if (race.framesAllocating > 0)
        std::printf("GOAL MISSED: %.2f heap allocations per race frame after the first race (goal: no race frame allocates)\n",
                    race.allocationsPerFrame);
    else if (race.raceFrames > 0)
        std::printf("goal met: no race frame allocated after the first race\n");
    return 0;
}
