// StatsWrapper::Track through both analytics clients into their local queues, beside a plain
// formatted line appended to a file: with three properties, and with the one the game sends at a
// level's start and end (analytics on, and off: checked and shaped, not queued; and with the
// wrapper's debug log on, as the game's scenes set it, the log lines made). Reports the time
// ratio and the heap allocations per call. The queues are emptied (untimed, and their allocations
// not counted) before they reach their count bound, so the figure is the steady append path; a
// few calls before the loop let the kept buffers reach their size.
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "bench/support/AllocationCounter.h"
#include "bench/support/RatioReporter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/ServiceHub.h"
#include "game/services/StatsWrapper.h"

namespace {

constexpr int kWarmUpCalls = 8;
constexpr int kCallsBetweenClears = 400;

std::filesystem::path MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velqor-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void ReportAllocations(benchmark::State& aState, std::size_t aAllocations) {
    aState.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(aAllocations), benchmark::Counter::kAvgIterations);
}

void BM_FormattedFileAppend(benchmark::State& aState) {
    const std::filesystem::path folder = MakeFolder();
    const int fd = ::open((folder / "log.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    int level = 0;
    const std::size_t before = gAllocations;
    for (auto _ : aState) {
        std::string line = fmt::format("LevelCompleted level={} mode={} place={}\n", ++level, "hard", "Finish");
        benchmark::DoNotOptimize(::write(fd, line.data(), line.size()));
    }
    ReportAllocations(aState, gAllocations - before);
    ::close(fd);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FormattedFileAppend);

// A world with the wrapper started on a fresh data folder; aTrack(level) tracks one event. Fails
// the run when the queues do not end holding what was tracked since the last clear.
template <class TrackOne>
void RunTrack(benchmark::State& aState, bool aAnalytics, bool aDebugLog, const std::string& aLastDesignId, TrackOne aTrack) {
    const std::filesystem::path folder = MakeFolder();
    {
        Engine::ServiceOptions options;
        options.noAnalytics = !aAnalytics;
        auto hub = std::make_unique<Engine::ServiceHub>(folder, options);
        Engine::Services::SetCurrent(hub.get());
        Engine::World world;
        world.MakeCurrent();
        Velqor::StatsWrapper::Reset();
        {
            // The field is set before the creation hook, as a scene file sets it.
            Engine::World::ConstructionScope scope(world);
            world.CreateGameObject("Stats").AddComponent<Velqor::StatsWrapper>()->debugLog = aDebugLog;
        }
        auto clear = [&] {
            hub->GameStats().ClearQueue();
            hub->ProductStats().ClearQueue();
        };
        // With the debug log on, every call must have written its line.
        long long debugLines = 0;
        const int sink = Engine::Log::AddSink([&](const Engine::LogEntry& aEntry) {
            debugLines += aEntry.text.find("[StatsWrapper] TrackEventProperty: <b>LevelCompleted</b>") != std::string_view::npos;
        });
        int level = 0;
        for (int i = 0; i < kWarmUpCalls; ++i) aTrack(++level);
        clear();
        int sinceClear = 0;
        std::size_t allocations = 0;
        std::size_t before = gAllocations;
        for (auto _ : aState) {
            if (++sinceClear > kCallsBetweenClears) {
                aState.PauseTiming();
                allocations += gAllocations - before;
                clear();
                sinceClear = 1;
                before = gAllocations;
                aState.ResumeTiming();
            }
            aTrack(++level);
        }
        allocations += gAllocations - before;
        ReportAllocations(aState, allocations);

        const std::size_t expected = aAnalytics ? static_cast<std::size_t>(sinceClear) : 0;
        const auto gameRecords = hub->GameStats().Queue().ReadRecords();
        const bool queued = hub->GameStats().Queue().Count() == expected && hub->ProductStats().Queue().Count() == expected &&
                            gameRecords.size() == expected;
        const bool lastRight = !aAnalytics || (!gameRecords.empty() &&
                                               gameRecords.back().event.value("event_id", "") == fmt::format(fmt::runtime(aLastDesignId), level));
        Engine::Log::RemoveSink(sink);
        if (!queued || !lastRight) aState.SkipWithError("the queues do not hold the events tracked");
        if (debugLines != (aDebugLog ? level : 0)) aState.SkipWithError("the debug log does not hold a line per event");
        Velqor::StatsWrapper::Reset();
        Engine::Services::SetCurrent(nullptr);
    }
    std::filesystem::remove_all(folder);
}

void BM_StatsTrackThreeProperties(benchmark::State& aState) {
    RunTrack(aState, true, false, "LevelCompleted:level{}:modehard:placeFinish", [](int aLevel) {
        char digits[16];
        const auto written = std::to_chars(digits, digits + sizeof digits, aLevel);
        const std::string_view level(digits, static_cast<std::size_t>(written.ptr - digits));
        Velqor::StatsWrapper::Track(Velqor::TrackId::LevelCompleted, {{"level", level}, {"mode", "hard"}, {"place", "Finish"}});
    });
}
BENCHMARK(BM_StatsTrackThreeProperties);

// Args: analytics on (1) or off (0); the debug log on (1) or off (0).
void BM_StatsTrackOneProperty(benchmark::State& aState) {
    RunTrack(aState, aState.range(0) == 1, aState.range(1) == 1, "LevelCompleted:level{}",
             [](int aLevel) { Velqor::StatsWrapper::Track(Velqor::TrackId::LevelCompleted, "level", aLevel); });
}
BENCHMARK(BM_StatsTrackOneProperty)->Args({1, 0})->Args({0, 0})->Args({1, 1});

} // namespace

int main(int aArgc, char** aArgv) {
    Engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&aArgc, aArgv);
    const char* note = " (events are a handful per level: no speed goal, the ratio is for the record)";
    RatioReporter reporter({{"BM_StatsTrackThreeProperties", "BM_FormattedFileAppend", note},
                            {"BM_StatsTrackOneProperty/1/0", "BM_FormattedFileAppend", note},
                            {"BM_StatsTrackOneProperty/0/0", "BM_FormattedFileAppend", note},
                            {"BM_StatsTrackOneProperty/1/1", "BM_FormattedFileAppend", note}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
