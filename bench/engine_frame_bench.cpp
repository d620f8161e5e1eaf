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

// Two kinds of each, created in turn, as a scene holds behaviours of several types: with only one
// implementation of the task in this file the compiler proves every call's target and calls it
// directly (it did), which is not the virtual loop being compared. The calls are kept out of line
// on both sides, so each side makes one real call per item.
template <int Kind>
class Spinner : public Engine::Behaviour {
public:
    long long ticks = 0;
    [[gnu::noinline]] void OnUpdate() override { ++ticks; }
};

class Task {
public:
    virtual ~Task() = default;
    virtual void Run() = 0;
};
template <int Kind>
class SpinTask final : public Task {
public:
    long long ticks = 0;
    [[gnu::noinline]] void Run() override { ++ticks; }
};

template <class T>
const long long* AddTask(std::vector<std::unique_ptr<Task>>& aTasks) {
    auto task = std::make_unique<T>();
    const long long* ticks = &task->ticks;
    aTasks.push_back(std::move(task));
    return ticks;
}

bool EachCalled(const std::vector<const long long*>& aTicks, long long aTimes) {
    for (const long long* ticks : aTicks)
        if (*ticks != aTimes) return false;
    return true;
}

void BM_EngineFrame(benchmark::State& aState) {
    Engine::World world;
    world.MakeCurrent();
    const int count = static_cast<int>(aState.range(0));
    std::vector<const long long*> ticks;
    for (int i = 0; i < count; ++i) {
        Engine::GameObject& object = world.CreateGameObject("Spinner");
        ticks.push_back(i % 2 == 0 ? &object.AddComponent<Spinner<0>>()->ticks : &object.AddComponent<Spinner<1>>()->ticks);
    }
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
    if (!EachCalled(ticks, frames + kWarmUp)) aState.SkipWithError("a behaviour missed a frame");
    if (allocations != 0) aState.SkipWithError("the frame allocated after warm-up");
}

void BM_HandWrittenLoop(benchmark::State& aState) {
    const int count = static_cast<int>(aState.range(0));
    std::vector<std::unique_ptr<Task>> tasks;
    std::vector<const long long*> ticks;
    for (int i = 0; i < count; ++i) {
        ticks.push_back(i % 2 == 0 ? AddTask<SpinTask<0>>(tasks) : AddTask<SpinTask<1>>(tasks));
    }
    long long passes = 0;
    for (auto _ : aState) {
        for (auto& t : tasks) t->Run();
        benchmark::ClobberMemory();
        ++passes;
    }
    aState.SetItemsProcessed(aState.iterations() * count);
    if (!EachCalled(ticks, passes)) aState.SkipWithError("a task missed a pass");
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
