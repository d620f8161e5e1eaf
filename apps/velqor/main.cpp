// Velqor: the game's entry point. Reads the command line and runs the application.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"

#include "engine/app/Application.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScriptFile.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/scene/SceneManager.h"
#include "game/race/bot/RaceBot.h"
#include "game/runs/BenchmarkReport.h"
#include "game/runs/RunSummary.h"
#include "game/shell/GameTypes.h"
#include "game/shell/LevelChoice.h"
#include "game/shell/SaveBox.h"
#include "game/states/StateManager.h"

namespace {

constexpr int kBenchmarkLevels = 5;
constexpr std::int64_t kBenchmarkWarmUpFrames = 300;  // start-up and the first level's load

// A data folder made for one run and removed with everything in it when the run's objects are gone
// (declared before the application, it outlives it).
class ScratchFolder {
public:
    ScratchFolder() = default;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
    }
    // Creates a fresh folder in the temporary folder; false when it cannot.
    bool Create(const std::string& aPrefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (aPrefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) return false;
        _path = pattern;
        return true;
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Starts the game as a player does (the saved progress kept) for one frame, headless or with a
// window, and returns the seconds from the start of the run to the end of that frame; null when the
// run failed (no window can be opened).
std::optional<double> FirstFrameSeconds(Engine::AppOptions aOptions, bool aHeadless) {
    aOptions.headless = aHeadless;
    aOptions.frames = 1;
    aOptions.resetProgress = false;
    aOptions.screenshot.clear();
    aOptions.screenshotsAt.clear();
    Engine::Application app(std::move(aOptions));
    if (app.Run() != 0) return std::nullopt;
    return app.FirstFrameSeconds();
}

BenchmarkReport::GameState BenchmarkState(Engine::World& aWorld) {
    const StateManager* states = StateManager::Instance();
    const Engine::SceneManager* scenes = aWorld.GetModule<Engine::SceneManager>();
    return {states != nullptr && states->GameState() == StateManager::GameStates::Run, scenes != nullptr && scenes->HasWorkInFlight()};
}

bool ParseWindowSize(const std::string& aText, int& aWidth, int& aHeight) {
    std::size_t x = aText.find('x');
    if (x == std::string::npos) return false;
    try {
        aWidth = std::stoi(aText.substr(0, x));
        aHeight = std::stoi(aText.substr(x + 1));
    } catch (...) {
        return false;
    }
    return aWidth >= 64 && aHeight >= 64 && aWidth <= 8192 && aHeight <= 8192;
}

} // namespace

int main(int argc, char** argv) {
    Engine::AppOptions options;
    options.appName = "velqor";
    if (const char* assets = std::getenv("VELQOR_ASSETS"); assets && *assets) options.assetsDir = assets;
    else options.assetsDir = VELQOR_ASSETS_DIR;

    CLI::App cli{"Velqor: ride the board, race the field."};
    std::string window = "414x896";
    std::uint64_t seed = 0;
    std::string level;
    bool autoplay = false;
    int levels = 0;
    cli.add_option("--scene", options.scene, "Main scene to start in (a file under assets/scenes)");
    cli.add_flag("--headless", options.headless, "Run without a window, on fixed steps, as fast as possible");
    cli.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    auto* seedOption = cli.add_option("--seed", seed, "Seed the random numbers for a reproducible run");
    cli.add_option("--level", level, "Play this level scene first, whatever the saved progress");
    cli.add_flag("--autoplay", autoplay, "A bot plays through the real input path: it taps, holds, jumps and claims");
    cli.add_option("--levels", levels, "Stop once this many levels are finished and the next one is at its start line")
        ->check(CLI::PositiveNumber);
    std::string recordInput;
    cli.add_option("--record-input", recordInput,
                   "Write the run's input timeline to this file (as --input-script reads it); frames advance by fixed steps");
    cli.add_option("--data-dir", options.dataDir, "Keep preferences, queues and logs in this folder");
    cli.add_flag("--reset-progress", options.resetProgress, "Forget the saved progress before starting");
    cli.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame to this path");
    std::vector<std::string> screenshotsAt;
    cli.add_option("--screenshot-at", screenshotsAt, "Write a PNG of frame FRAME to PATH (FRAME:PATH; repeatable)");
    cli.add_option("--input-script", options.inputScript, "Play the input timeline in this file instead of the devices");
    cli.add_option("--window", window, "Window size in pixels, WxH");
    cli.add_flag("--no-analytics", options.noAnalytics, "Queue no analytics events");
    cli.add_flag("--analytics-dry-run", options.analyticsDryRun, "Check and log analytics events without queueing them");
    cli.add_flag("--analytics-verbose", options.analyticsVerbose, "Log every analytics event's JSON");
    cli.add_flag("--test-ads", options.testAds, "Connect the ads to a local test network that shows test ads");
    bool benchmark = false;
    std::string benchmarkJson;
    cli.add_flag("--benchmark", benchmark,
                 "Play --levels levels (5 by default) headless with the bot in a scratch data folder and report frame times, "
                 "allocations and memory");
    cli.add_option("--benchmark-json", benchmarkJson, "With --benchmark: also write the figures to this JSON file");
    CLI11_PARSE(cli, argc, argv);

    if (!benchmarkJson.empty() && !benchmark) {
        std::fprintf(stderr, "--benchmark-json: only with --benchmark\n");
        return 2;
    }
    // A benchmark plays from a fresh start and leaves the player's own progress alone.
    ScratchFolder scratchData;
    if (benchmark) {
        options.headless = true;
        autoplay = true;
        if (levels == 0) levels = kBenchmarkLevels;
        options.resetProgress = true;
        if (options.dataDir.empty()) {
            if (!scratchData.Create("velqor-benchmark")) {
                std::fprintf(stderr, "--benchmark: cannot create a scratch data folder in %s\n",
                             std::filesystem::temp_directory_path().c_str());
                return 1;
            }
            options.dataDir = scratchData.Path().string();
        }
    }

    if (!ParseWindowSize(window, options.width, options.height)) {
        std::fprintf(stderr, "--window: expected WIDTHxHEIGHT between 64 and 8192, got \"%s\"\n", window.c_str());
        return 2;
    }
    if (*seedOption) options.seed = seed;
    options.fixedStep = !recordInput.empty();
    for (const std::string& text : screenshotsAt) {
        Engine::FrameScreenshot shot;
        std::string error;
        if (!Engine::ParseFrameScreenshot(text, shot, error)) {
            std::fprintf(stderr, "--screenshot-at: %s\n", error.c_str());
            return 2;
        }
        options.screenshotsAt.push_back(std::move(shot));
    }
    if (!level.empty() && (!Engine::SceneManager::IsSceneName(level) ||
                           !std::filesystem::is_regular_file(std::filesystem::path(options.assetsDir) / "scenes" / (level + ".json")))) {
        std::fprintf(stderr, "--level: no level scene named \"%s\" in %s/scenes\n", level.c_str(), options.assetsDir.c_str());
        return 2;
    }

    if (autoplay && !options.inputScript.empty()) {
        std::fprintf(stderr, "--autoplay and --input-script both drive the input: choose one\n");
        return 2;
    }

    Velqor::RegisterGameTypes();
    int status = 0;
    BenchmarkReport::Figures figures;
    {
        Engine::Application app(options);
        std::unique_ptr<RaceBot> bot;
        RunSummary summary;
        BenchmarkReport report(kBenchmarkWarmUpFrames);
        app.SetSetup([&](Engine::World& aWorld) {
            if (!recordInput.empty()) aWorld.GetModule<Engine::InputModule>()->StartRecording();
            if (!level.empty()) aWorld.AddModule<Velqor::LevelChoice>(level);
            if (!autoplay) return;
            auto& input = aWorld.GetModule<Engine::InputModule>()->SetSource(std::make_unique<Engine::ScriptedInputSource>());
            bot = std::make_unique<RaceBot>(input, std::vector<RaceBot::Plan>{RaceBot::Plan::Finish});
        });
        // The run's own bookkeeping (the report's and the summary's) and the bot are no part of the
        // game: their allocations are left out.
        std::size_t harnessAllocations = 0;
        auto gameAllocations = [&] { return gAllocations.load() - harnessAllocations; };
        app.SetBeforeFrame([&](Engine::World& aWorld) {
            const std::size_t harnessStart = gAllocations.load();
            if (benchmark) report.Boundary(WallSeconds(), gameAllocations(), aWorld.GetTime().RealtimeSinceStart(), BenchmarkState(aWorld));
            summary.BeforeFrame(aWorld);
            if (bot) bot->BeforeFrame(aWorld);
            harnessAllocations += gAllocations.load() - harnessStart;
            // Done once the last finished level has been claimed and the next one is at its start line.
            if (levels > 0 && summary.RacesFinished() >= levels &&
                summary.LevelsPlayed() > summary.RacesFinished() + summary.RacesCrashed())
                app.RequestQuit();
        });
        Engine::Application::InstallQuitSignals();
        // The last frame's boundary is its end, taken before the shutdown's work.
        struct FrameEnd {
            double wallSeconds;
            std::size_t allocations;
            double gameSeconds;
            BenchmarkReport::GameState state;
        };
        std::optional<FrameEnd> lastFrameEnd;
        if (benchmark)
            app.SetAfterFrame([&](Engine::World& aWorld) {
                lastFrameEnd = FrameEnd{WallSeconds(), gameAllocations(), aWorld.GetTime().RealtimeSinceStart(), BenchmarkState(aWorld)};
            });
        status = app.Run();
        if (lastFrameEnd)
            report.Boundary(lastFrameEnd->wallSeconds, lastFrameEnd->allocations, lastFrameEnd->gameSeconds, lastFrameEnd->state);
        summary.Finish(app.GetWorld());
        if (!recordInput.empty()) {
            if (std::string problem = Engine::InputScriptFile::Save(recordInput, app.GetWorld().GetModule<Engine::InputModule>()->Recorded());
                !problem.empty()) {
                std::fprintf(stderr, "--record-input: %s\n", problem.c_str());
                status = 1;
            }
        }
        if (bot && !benchmark)
            for (const std::string& line : bot->EventLog()) std::printf("%s\n", line.c_str());
        std::printf("%s\n", summary.Line().c_str());
        if (benchmark) figures = report.Compute();
    }
    if (benchmark) {
        // Start-up is timed by runs of one frame of their own, once the run above is gone and has
        // cached the font's bake in the data folder: headless, then with a window. That is the
        // process's first window, so it pays for starting the video and loading the GL driver as a
        // fresh start does.
        figures.headlessStartSeconds = FirstFrameSeconds(options, true);
        figures.windowedStartSeconds = FirstFrameSeconds(options, false);
        std::printf("%s", BenchmarkReport::Table(figures, levels).c_str());
        if (!benchmarkJson.empty()) {
            std::ofstream out(benchmarkJson, std::ios::trunc);
            out << BenchmarkReport::Json(figures, levels).dump(2) << "\n";
            out.close();
            if (!out) {
                std::fprintf(stderr, "--benchmark-json: could not write %s\n", benchmarkJson.c_str());
                status = 1;
            }
        }
    }
    return status;
}
