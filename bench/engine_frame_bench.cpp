// One engine frame with many per-frame behaviours, beside a hand-written loop making the same
// virtual calls; and the heap allocations of a frame after warm-up (expected: none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/World.h"
#include "bench/support/AllocationCounter.h"

namespace {

class Spinner : public Engine::Behaviour {
public:
    float angle = 0.0f;
    void OnUpdate() override { angle += 0.5f; }
};

// The same work as Spinner's hook, called through the same kind of virtual dispatch.
class Task {
public:
    virtual ~Task() = default;
    virtual void Run() = 0;
};
class SpinTask final : public Task {
public:
    float angle = 0.0f;
    void Run() override { angle += 0.5f; }
};

void BM_EngineFrame(benchmark::State& aState) {
    Engine::World world;
    world.MakeCurrent();
    const int count = static_cast<int>(aState.range(0));
    for (int i = 0; i < count; ++i) world.CreateGameObject("Spinner").AddComponent<Spinner>();
    for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60.0);  // warm-up: starts, list merges
    long long before = gAllocations.load();
    long long frames = 0;
    for (auto _ : aState) {
        world.Frame(1.0 / 60.0);
        ++frames;
    }
    aState.counters["allocs/frame"] = static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames);
    aState.SetItemsProcessed(aState.iterations() * count);
}

void BM_HandWrittenLoop(benchmark::State& aState) {
    const int count = static_cast<int>(aState.range(0));
    std::vector<std::unique_ptr<Task>> tasks;
    for (int i = 0; i < count; ++i) tasks.push_back(std::make_unique<SpinTask>());
    for (auto _ : aState) {
        for (auto& t : tasks) t->Run();
        benchmark::ClobberMemory();
    }
    aState.SetItemsProcessed(aState.iterations() * count);
}

} // namespace

BENCHMARK(BM_EngineFrame)->Arg(1000);
BENCHMARK(BM_HandWrittenLoop)->Arg(1000);

BENCHMARK_MAIN();

