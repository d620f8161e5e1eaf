// Taking 1,000 copies out of a pool and returning them all, each frame, beside instantiating
// 1,000 copies of the same template and destroying them, and the ratio of the two. Every heap
// allocation is counted (bench/support/AllocationCounter.h); the pool's goal is none per frame
// after warm-up.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/app/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "framework/pools/PoolComponents.h"
#include "framework/pools/ZelPool.h"
#include "framework/pools/ZelPoolable.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/RatioReporter.h"

namespace {

using Zelkit::Pools::ZelPool;
using Zelkit::Pools::ZelPoolable;

// Both benchmarks build a world and a crate template, then time a frame that brings out kCopies
// crates and afterwards gives them all back. The pool side goes through ZelPool's static calls and
// each copy's ZelPoolable; the other side instantiates under a holder and destroys. Warm-up frames
// run before the allocation counter is read, so first-time growth is not charged to the timed
// frames.
constexpr int kCopies = 1000;
constexpr int kWarmUpFrames = 30;

// A crate template: a dormant root kept out of the loaded scenes, as a template file gives.
struct CrateTemplate {
    // Makes the store scene active just long enough to create the root there, then restores the
    // previous scene so that later objects go into it.
    explicit CrateTemplate(Engine::World& aWorld) {
        Engine::Scene& loaded = aWorld.ActiveScene();
        Engine::Scene& store = aWorld.CreateScene("Templates", false);
        aWorld.SetActiveScene(store);
        Engine::GameObject& root = aWorld.CreateGameObject("Crate");
        root.AddComponent<ZelPoolable>();
        root.AddComponent<Engine::MeshRenderer>();
        aWorld.SetActiveScene(loaded);
        crate = std::make_shared<Engine::Template>("Crate", root);
    }
    std::shared_ptr<Engine::Template> crate;
};

// The flag separates the two sides: an allocation fails the pool's run, while the instantiating
// side only has its count reported.
void ReportAllocations(benchmark::State& aState, std::size_t aBefore, bool aGoalIsNone) {
    const std::size_t allocations = gAllocations - aBefore;
    aState.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (aGoalIsNone && allocations != 0) aState.SkipWithError("a frame allocated after warm-up (goal: none)");
}

void PoolTakeAndReturn(benchmark::State& aState) {
    Engine::World world;
    world.MakeCurrent();
    // Declared after the world, so it is destroyed first.
    CrateTemplate crate(world);
    Zelkit::Pools::ZelPoolPreset::Item row;
    row.prefab = Engine::AssetRef<Engine::Template>("Crate", crate.crate);
    // As many as one frame takes, so a frame can be served from the initial stock.
    row.initialSize = kCopies;
    ZelPool::Add(row);
    // Sized once here, so the frame itself does not grow the vector.
    std::vector<Engine::GameObject*> out(kCopies, nullptr);
    const auto frame = [&] {
        // All copies are out before the first one goes back, so the pool has to supply 1,000 at
        // the same time and cannot hand one copy round. The name must match the one given to the
        // row above.
        for (Engine::GameObject*& copy : out) copy = ZelPool::Get("Crate");
        for (Engine::GameObject* copy : out) copy->GetComponent<ZelPoolable>()->ReturnToPool();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();

    const std::size_t before = gAllocations;
    for (auto _ : aState) {
        frame();
        benchmark::ClobberMemory();
    }
    ReportAllocations(aState, before, true);
    aState.SetItemsProcessed(aState.iterations() * kCopies);
    // The pool is reached through static calls and is not owned by this world, so it is reset
    // while the world still exists.
    ZelPool::Reset();
}
BENCHMARK(PoolTakeAndReturn);

void InstantiateAndDestroy(benchmark::State& aState) {
    Engine::World world;
    world.MakeCurrent();
    CrateTemplate crate(world);
    // Parent for the copies, so they are made under one transform.
    Engine::GameObject& holder = world.CreateGameObject("Crate");
    std::vector<Engine::GameObject*> out(kCopies, nullptr);
    const auto frame = [&] {
        for (Engine::GameObject*& copy : out) copy = Engine::Instantiate(*crate.crate, &holder.GetTransform(), true);
        // Destroys within the frame, so the cost is timed here and copies do not pile up from one
        // iteration to the next.
        for (Engine::GameObject* copy : out) world.DestroyImmediate(*copy);
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();

    const std::size_t before = gAllocations;
    for (auto _ : aState) {
        frame();
        benchmark::ClobberMemory();
    }
    ReportAllocations(aState, before, false);
    aState.SetItemsProcessed(aState.iterations() * kCopies);
}
BENCHMARK(InstantiateAndDestroy);

} // namespace

int main(int aArgc, char** aArgv) {
    Engine::Log::SetConsoleEnabled(false);
    // Types are registered before any benchmark builds its template.
    Zelkit::Pools::RegisterPoolTypes();
    Engine::RegisterEngineComponents();
    benchmark::Initialize(&aArgc, aArgv);
    RatioReporter reporter({{"PoolTakeAndReturn", "InstantiateAndDestroy", " (goal: the pool well below 1x, no allocation)"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
