// A verbose message below the verbosity must cost a few nanoseconds and allocate nothing.
// Every heap allocation of the program is counted through the global operator new of bench/support/AllocationCounter.h.
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "framework/logging/Z.h"
#include "bench/support/AllocationCounter.h"

namespace {

using Zelkit::Core::Verbosity;
using Zelkit::Core::Z;

// Reports the allocations per iteration and fails the run when there were any.
void ReportAllocations(benchmark::State& aState, std::size_t aBefore) {
    const std::size_t allocations = gAllocations - aBefore;
    aState.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (allocations != 0) aState.SkipWithError("the filtered path allocated");
}

void EmptyLoopBaseline(benchmark::State& aState) {
    const std::size_t before = gAllocations;
    for (auto _ : aState) benchmark::ClobberMemory();
    ReportAllocations(aState, before);
}
BENCHMARK(EmptyLoopBaseline);

void FilteredVerbose(benchmark::State& aState) {
    Z::verbosity = Verbosity::Normal;
    const std::size_t before = gAllocations;
    for (auto _ : aState) {
        Z::Verbose("Loading the next level", "LevelManager");
        benchmark::ClobberMemory();
    }
    ReportAllocations(aState, before);
}
BENCHMARK(FilteredVerbose);

void FilteredVerboseFormatted(benchmark::State& aState) {
    Z::verbosity = Verbosity::Normal;
    int level = 0;
    const int total = 12;
    const std::size_t before = gAllocations;
    for (auto _ : aState) {
        Z::Verbose(Z::Format("Level {0} of {1} is loading", level, total), "LevelManager");
        benchmark::DoNotOptimize(++level);
    }
    ReportAllocations(aState, before);
}
BENCHMARK(FilteredVerboseFormatted);

} // namespace

int main(int aArgc, char** aArgv) {
    Engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&aArgc, aArgv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
