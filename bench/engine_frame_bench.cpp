// One engine frame with many per-frame behaviours, beside a hand-written loop making the same
// virtual calls over as many separately allocated objects (goal: within 1.5x at 10 to 10,000
// behaviours); and the heap allocations of a frame after warm-up (expected: none). Both sides count
// their calls, and a run whose every item was not called once per pass fails.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/RatioReporter.h"

namespace {

class Spinner : public Engine::Behaviour {
public:
    long long ticks = 0;
    [[gnu::noinline]] void OnUpdate() override { ++ticks; }
};

// The same work as Spinner's hook, called through the same kind of virtual dispatch. Not inlined:
// Task has one implementation in this file, so the compiler would otherwise turn the loop into
// plain increments with no call at all (it did), which is not the virtual loop being compared.
class Task {
public:
    virtual ~Task() = default;
    virtual void Run() = 0;
};
class SpinTask final : public Task {
public:
    long long ticks = 0;
    [[gnu::noinline]] void Run() override { ++ticks; }
};

template <class T>
bool EachCalled(const std::vector<T*>& aItems, long long aTimes) {
    for (const T* item : aItems)
        if (item->ticks != aTimes) return false;
    return true;
}

void BM_EngineFrame(benchmark::State& aState) {
    Engine::World world;
    world.MakeCurrent();
    const int count = static_cast<int>(aState.range(0));
    std::vector<Spinner*> spinners;
    for (int i = 0; i < count; ++i) spinners.push_back(world.CreateGameObject("Spinner").AddComponent<Spinner>());
    constexpr int kWarmUp = 10;
    for (int i = 0; i < kWarmUp; ++i) world.Frame(1.0 / 60.0);  // starts, list merges
    const std::size_t before = gAllocations.load();
    long long frames = 0;
    for (auto _ : aState) {
        world.Frame(1.0 / 60.0);
        ++frames;
    }
    const std::size_t allocations = gAllocations.load() - before;
    aState.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    aState.SetItemsProcessed(aState.iterations() * count);
    if (!EachCalled(spinners, frames + kWarmUp)) aState.SkipWithError("a behaviour missed a frame");
    if (allocations != 0) aState.SkipWithError("the frame allocated after warm-up");
}

void BM_HandWrittenLoop(benchmark::State& aState) {
    const int count = static_cast<int>(aState.range(0));
    std::vector<std::unique_ptr<Task>> tasks;
    std::vector<SpinTask*> spinTasks;
    for (int i = 0; i < count; ++i) {
        auto task = std::make_unique<SpinTask>();
        spinTasks.push_back(task.get());
        tasks.push_back(std::move(task));
    }
    long long passes = 0;
    for (auto _ : aState) {
        for (auto& t : tasks) t->Run();
        benchmark::ClobberMemory();
        ++passes;
    }
    aState.SetItemsProcessed(aState.iterations() * count);
    if (!EachCalled(spinTasks, passes)) aState.SkipWithError("a task missed a pass");
}

} // namespace

BENCHMARK(BM_EngineFrame)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_HandWrittenLoop)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

int main(int aArgc, char** aArgv) {
    Engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&aArgc, aArgv);
    std::vector<RatioReporter::Ratio> ratios;
    for (const char* count : {"10", "100", "1000", "10000"})
        ratios.push_back({std::string("BM_EngineFrame/") + count, std::string("BM_HandWrittenLoop/") + count,
                          " (goal: within 1.5x)", 1.5});
    RatioReporter reporter(ratios);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
