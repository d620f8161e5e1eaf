// StatsWrapper::Track with three properties, through both analytics clients into their local
// queues, beside a plain formatted line appended to a file. Reports the time ratio and the heap
// allocations per call. The queues are emptied (untimed) before they reach their count bound, so
// the figure is the steady append path.
#include <fcntl.h>
#include <unistd.h>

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

std::filesystem::path MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velqor-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void ReportAllocations(benchmark::State& aState, std::size_t aBefore) {
    aState.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(gAllocations - aBefore), benchmark::Counter::kAvgIterations);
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
    ReportAllocations(aState, before);
    ::close(fd);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FormattedFileAppend);

void BM_StatsTrackThreeProperties(benchmark::State& aState) {
    const std::filesystem::path folder = MakeFolder();
    {
        auto hub = std::make_unique<Engine::ServiceHub>(folder, Engine::ServiceOptions{});
        Engine::Services::SetCurrent(hub.get());
        Engine::World world;
        world.MakeCurrent();
        Velqor::StatsWrapper::Reset();
        world.CreateGameObject("Stats").AddComponent<Velqor::StatsWrapper>();
        int level = 0;
        int sinceClear = 0;
        const std::size_t before = gAllocations;
        for (auto _ : aState) {
            if (++sinceClear == 400) {
                aState.PauseTiming();
                hub->GameStats().ClearQueue();
                hub->ProductStats().ClearQueue();
                sinceClear = 0;
                aState.ResumeTiming();
            }
            Velqor::StatsWrapper::Track(Velqor::TrackId::LevelCompleted,
                                        {{"level", std::to_string(++level)}, {"mode", "hard"}, {"place", "Finish"}});
        }
        ReportAllocations(aState, before);
        Velqor::StatsWrapper::Reset();
        Engine::Services::SetCurrent(nullptr);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StatsTrackThreeProperties);

} // namespace

int main(int aArgc, char** aArgv) {
    Engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&aArgc, aArgv);
    RatioReporter reporter({{"BM_StatsTrackThreeProperties", "BM_FormattedFileAppend",
                             " (events are a handful per level: no speed goal, the ratio is for the record)"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
