// 1,000 running cycled task managers stepped by the shared scenario each frame, beside a
// hand-written loop making the same callback calls with the same sequence logic, and the ratio of
// the two. Every heap allocation of the program is counted through the global operator new of bench/support/AllocationCounter.h;
// a frame after warm-up must allocate nothing.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/ZelEngine.h"
#include "framework/tasks/ZelTaskManager.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/RatioReporter.h"

namespace {

using Zelkit::Tasks::ZelTaskManager;

constexpr int kManagers = 1000;
constexpr int kWarmUpFrames = 120;
constexpr float kDelay = 0.05f;  // three frames at 60 frames per second

// The work of each sequence: a step done at every second call, then an instant step; the counters
// keep the compiler from dropping the calls.
struct Work {
    std::vector<int> counters = std::vector<int>(kManagers, 0);
    long long instantCalls = 0;

    std::function<bool()> Step(int aIndex) {
        int* counter = &counters[aIndex];
        return [counter] { return (++*counter & 1) == 0; };
    }
    std::function<void()> Instant() {
        return [this] { ++instantCalls; };
    }
};

// Reports the allocations per frame and fails the run when there were any.
void ReportAllocations(benchmark::State& aState, std::size_t aBefore) {
    const std::size_t allocations = gAllocations - aBefore;
    aState.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (allocations != 0) aState.SkipWithError("a frame allocated after warm-up");
}

void TaskManagers(benchmark::State& aState) {
    Engine::World world;
    world.MakeCurrent();
    world.GetTime().BeginFrame(1.0 / 60.0);  // every frame of the run lasts 1/60 s
    Work work;
    std::vector<std::shared_ptr<ZelTaskManager>> managers;
    for (int i = 0; i < kManagers; ++i) {
        auto manager = ZelTaskManager::Do(true);
        manager->Task(work.Step(i)).InstantTask(work.Instant()).Delay(kDelay);
        managers.push_back(std::move(manager));
    }
    for (int i = 0; i < kWarmUpFrames; ++i) Zelkit::Core::ZelEngine::Execute();

    const std::size_t before = gAllocations;
    for (auto _ : aState) {
        Zelkit::Core::ZelEngine::Execute();
        benchmark::ClobberMemory();
    }
    ReportAllocations(aState, before);
    aState.SetItemsProcessed(aState.iterations() * kManagers);
    benchmark::DoNotOptimize(work.instantCalls);
    ZelTaskManager::Scenario()->KillAll();
}
BENCHMARK(TaskManagers);

// The same sequence written by hand: step, instant step, delay, repeated.
class HandSequence {
public:
    HandSequence(std::function<bool()> aStep, std::function<void()> aInstant)
        : _step(std::move(aStep)), _instant(std::move(aInstant)) {}

    void Update() {
        switch (_stage) {
        case 0:
            if (_step()) _stage = 1;
            break;
        case 1:
            _instant();
            _stage = 2;
            break;
        default: {
            const float elapsed = _delay + Engine::Time::Current().DeltaTime();
            if (elapsed >= kDelay) {
                _delay = 0.0f;
                _stage = 0;
            } else {
                _delay = elapsed;
            }
        }
        }
    }

private:
    std::function<bool()> _step;
    std::function<void()> _instant;
    float _delay = 0.0f;
    int _stage = 0;
};

void HandWrittenSequences(benchmark::State& aState) {
    Engine::World world;
    world.MakeCurrent();
    world.GetTime().BeginFrame(1.0 / 60.0);
    Work work;
    std::vector<HandSequence> sequences;
    sequences.reserve(kManagers);
    for (int i = 0; i < kManagers; ++i) sequences.emplace_back(work.Step(i), work.Instant());
    for (int i = 0; i < kWarmUpFrames; ++i)
        for (auto it = sequences.rbegin(); it != sequences.rend(); ++it) it->Update();

    const std::size_t before = gAllocations;
    for (auto _ : aState) {
        for (auto it = sequences.rbegin(); it != sequences.rend(); ++it) it->Update();
        benchmark::ClobberMemory();
    }
    ReportAllocations(aState, before);
    aState.SetItemsProcessed(aState.iterations() * kManagers);
    benchmark::DoNotOptimize(work.instantCalls);
}
BENCHMARK(HandWrittenSequences);

} // namespace

int main(int aArgc, char** aArgv) {
    Engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&aArgc, aArgv);
    RatioReporter reporter({{"TaskManagers", "HandWrittenSequences", ""}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
