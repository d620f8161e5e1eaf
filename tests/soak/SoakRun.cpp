// Many autoplay races in one process, as a long session plays them: the bot rides level after
// level headless while the resident memory is read at the end of every race. Run under the address
// sanitizer with leak checks (scripts/soak), it shows that nothing leaks, nothing is reported, and
// the memory stays level: the reading after the last race is compared with the one after the
// baseline race, which comes after the warm-up (the levels met, the sanitizer's quarantine full).
// Exit status: 0 when that growth stays under the limit, 1 otherwise.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/race/bot/RaceBot.h"
#include "game/runs/RunSummary.h"
#include "game/shell/GameTypes.h"

namespace {

// The process's resident set in KiB, from /proc/self/statm; 0 when it cannot be read.
long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Autoplay races in one process, with the resident memory after each"};
    int races = 200;
    int baseline = 10;
    double limitPercent = 5.0;
    std::uint64_t seed = 1;
    cli.add_option("--races", races, "Races to play (finished or crashed)")->check(CLI::PositiveNumber);
    cli.add_option("--baseline", baseline, "The race whose memory the last race is compared with")->check(CLI::PositiveNumber);
    cli.add_option("--limit-percent", limitPercent, "The growth allowed from the baseline race to the last")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", seed, "Seed the random numbers");
    CLI11_PARSE(cli, argc, argv);
    if (baseline > races) {
        std::fprintf(stderr, "--baseline (%d) must not come after the last race (%d)\n", baseline, races);
        return 2;
    }

    std::string pattern = (std::filesystem::temp_directory_path() / "velqor-soak-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "cannot create a scratch data folder in %s\n", std::filesystem::temp_directory_path().c_str());
        return 1;
    }
    Engine::AppOptions options;
    options.appName = "velqor-soak";
    options.assetsDir = VELQOR_ASSETS_DIR;
    options.headless = true;
    options.seed = seed;
    options.dataDir = pattern;
    options.resetProgress = true;

    Engine::Log::SetConsoleEnabled(false);
    Velqor::RegisterGameTypes();
    std::vector<long> residentKiB;  // after race 1, 2, ...
    int status = 0;
    {
        Engine::Application app(options);
        std::unique_ptr<RaceBot> bot;
        RunSummary summary;
        int racesSeen = 0;
        app.SetSetup([&](Engine::World& aWorld) {
            auto& input = aWorld.GetModule<Engine::InputModule>()->SetSource(std::make_unique<Engine::ScriptedInputSource>());
            bot = std::make_unique<RaceBot>(input, std::vector<RaceBot::Plan>{RaceBot::Plan::Finish});
        });
        app.SetBeforeFrame([&](Engine::World& aWorld) {
            summary.BeforeFrame(aWorld);
            bot->BeforeFrame(aWorld);
            int ended = summary.RacesFinished() + summary.RacesCrashed();
            if (ended == racesSeen) return;
            racesSeen = ended;
            long resident = ResidentKiB();
            std::printf("race %d: resident %ld KiB (frame %lld)\n", ended, resident, static_cast<long long>(summary.Frames()));
            std::fflush(stdout);
            residentKiB.push_back(resident);
            if (ended >= races) app.RequestQuit();
        });
        status = app.Run();
        summary.Finish(app.GetWorld());
        std::printf("%s\n", summary.Line().c_str());
        if (racesSeen < races) {
            std::fprintf(stderr, "the run ended after %d of %d races\n", racesSeen, races);
            status = 1;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    if (status != 0) return status;

    auto percent = [](long aFrom, long aTo) { return aFrom > 0 ? 100.0 * static_cast<double>(aTo - aFrom) / static_cast<double>(aFrom) : 0.0; };
    long baselineKiB = residentKiB[static_cast<std::size_t>(baseline - 1)];
    long lastKiB = residentKiB.back();
    if (baselineKiB == 0 || lastKiB == 0) {
        std::fprintf(stderr, "the resident memory could not be read\n");
        return 1;
    }
    double growth = percent(baselineKiB, lastKiB);
    std::printf("resident memory: race %d %ld KiB, race %d %ld KiB: growth %+.2f %% (limit %.2f %%)\n", baseline, baselineKiB,
                races, lastKiB, growth, limitPercent);
    return growth < limitPercent ? 0 : 1;
}
