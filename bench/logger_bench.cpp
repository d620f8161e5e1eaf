// A verbose message below the verbosity must cost a few nanoseconds and allocate nothing: the
// filter test is inline, so a dropped call should cost at most 1.2x a hand-written branch on a
// flag that is off (the same loop, the same reload of a global each pass).
// Every heap allocation of the program is counted through the global operator new of bench/support/AllocationCounter.h.
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "framework/logging/Z.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/RatioReporter.h"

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

// The hand-written form of a dropped message: a global switch tested before any work. Nothing in
// this file sets the switch, so the compiler would fold the test away; its address is handed to
// the optimiser's barrier once, so each pass loads and tests it as the logger's filter does. It is
// marked unlikely, so the dropped path runs straight through, as the logger's does.
bool gTraceOn = false;
int gTraced = 0;

void ExposeTraceSwitch() { benchmark::DoNotOptimize(&gTraceOn); }

void EmptyBranchBaseline(benchmark::State& aState) {
    ExposeTraceSwitch();
    const std::size_t before = gAllocations;
    for (auto _ : aState) {
        if (gTraceOn) [[unlikely]] ++gTraced;
        benchmark::ClobberMemory();
    }
    ReportAllocations(aState, before);
}
BENCHMARK(EmptyBranchBaseline);

// The same branch in the loop of the formatted case, which counts its level each pass.
void EmptyBranchCountingBaseline(benchmark::State& aState) {
    int level = 0;
    ExposeTraceSwitch();
    const std::size_t before = gAllocations;
    for (auto _ : aState) {
        if (gTraceOn) [[unlikely]] ++gTraced;
        benchmark::DoNotOptimize(++level);
    }
    ReportAllocations(aState, before);
}
BENCHMARK(EmptyBranchCountingBaseline);

void FilteredVerbose(benchmark::State& aState) {
    Z::SetVerbosity(Verbosity::Normal);
    const std::size_t before = gAllocations;
    for (auto _ : aState) {
        Z::Verbose("Loading the next level", "LevelManager");
        benchmark::ClobberMemory();
    }
    ReportAllocations(aState, before);
}
BENCHMARK(FilteredVerbose);

void FilteredVerboseFormatted(benchmark::State& aState) {
    Z::SetVerbosity(Verbosity::Normal);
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
    RatioReporter reporter({{"FilteredVerbose", "EmptyBranchBaseline", " (goal: within 1.2x)", 1.2},
                            {"FilteredVerboseFormatted", "EmptyBranchCountingBaseline", " (goal: within 1.2x)", 1.2}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
