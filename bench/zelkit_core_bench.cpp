// The framework core's per-frame paths, each beside a hand-written loop doing the same work in the
// same run: the root scenario's Execute over 10, 100 and 1,000 systems against a loop making the
// same virtual calls (goal: within 1.2x), a walk over a node list against a loop over the same
// components, and a pass over 1,000 pending delayed calls against a loop counting down as many
// delays. Every heap allocation of the program is counted through the global operator new of bench/support/AllocationCounter.h;
// a pass that allocates after warm-up fails its benchmark. The ratios are printed at the end.
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/ZelDelayed.h"
#include "framework/core/ZelEngine.h"
#include "framework/core/ZelLockScope.h"
#include "framework/core/ZelNode.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/RatioReporter.h"

namespace {

using Zelkit::Core::IExecuteSystem;
using Zelkit::Core::ISystem;
using Zelkit::Core::ZelDelayed;
using Zelkit::Core::ZelEngine;
using Zelkit::Core::ZelEntity;
using Zelkit::Core::ZelLockScope;
using Zelkit::Core::ZelNode;
using Zelkit::Core::ZelNodeList;
using Zelkit::Core::ZelScenario;

// Reports the allocations per iteration and fails the run when there were any.
void ReportAllocations(benchmark::State& aState, std::size_t aBefore) {
    const std::size_t allocations = gAllocations - aBefore;
    aState.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (allocations != 0) aState.SkipWithError("the pass allocated after warm-up");
}

class Spinner final : public ISystem, public IExecuteSystem {
public:
    void AddedToEngine() override {}
    void RemovedFromEngine() override {}
    void Execute() override { angle += 0.5f; }
    float angle = 0.0f;
};

void BM_RootExecute(benchmark::State& aState) {
    ZelEngine::SetScenario(std::make_shared<ZelScenario>("Systems"));
    const int count = static_cast<int>(aState.range(0));
    // One priority, as the game's controllers have: the walk meets the systems in the order they
    // were made, as the hand-written loop does.
    for (int i = 0; i < count; ++i) ZelEngine::Add<Spinner>(0);
    ZelEngine::Execute();  // warm-up
    const std::size_t before = gAllocations;
    for (auto _ : aState) {
        ZelEngine::Execute();
        benchmark::ClobberMemory();
    }
    ReportAllocations(aState, before);
    aState.SetItemsProcessed(aState.iterations() * count);
    ZelEngine::SetScenario(std::make_shared<ZelScenario>("Systems"));
}
BENCHMARK(BM_RootExecute)->Arg(10)->Arg(100)->Arg(1000);

// The same systems, walked from the last to the first through the same interface.
void BM_HandLoopExecute(benchmark::State& aState) {
    const int count = static_cast<int>(aState.range(0));
    std::vector<std::shared_ptr<Spinner>> owners;
    std::vector<IExecuteSystem*> systems;
    owners.reserve(static_cast<std::size_t>(count));
    systems.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        owners.push_back(std::make_shared<Spinner>());
        systems.push_back(owners.back().get());
    }
    for (auto _ : aState) {
        IExecuteSystem* const* items = systems.data();
        for (std::size_t i = systems.size(); i-- > 0;) items[i]->Execute();
        benchmark::ClobberMemory();
    }
    aState.SetItemsProcessed(aState.iterations() * count);
}
BENCHMARK(BM_HandLoopExecute)->Arg(10)->Arg(100)->Arg(1000);

class Coin : public Engine::Component {
public:
    int value = 10;
};
using CoinNode = ZelNode<Coin>;

void BM_NodeListWalk(benchmark::State& aState) {
    Engine::World world;
    world.MakeCurrent();
    const int count = static_cast<int>(aState.range(0));
    std::shared_ptr<ZelNodeList<CoinNode>> nodes = ZelEngine::GetNodes<CoinNode>();
    for (int i = 0; i < count; ++i) {
        ZelEntity* entity = world.CreateGameObject("Coin").AddComponent<ZelEntity>();
        entity->Add<Coin>();
        ZelEngine::AddEntity(*entity);
    }
    const std::size_t before = gAllocations;
    for (auto _ : aState) {
        ZelLockScope<ZelNodeList<CoinNode>> lock(*nodes);
        int total = 0;
        for (int i = 0; i < nodes->Count(); ++i) total += nodes->Item(i)->Component1()->value;
        benchmark::DoNotOptimize(total);
        lock.Unlock();
        if (total != count * 10) aState.SkipWithError("the walk missed a node");
    }
    ReportAllocations(aState, before);
    aState.SetItemsProcessed(aState.iterations() * count);
    ZelEngine::ReleaseNodes(nodes);
}
BENCHMARK(BM_NodeListWalk)->Arg(1000);

void BM_PointerLoopWalk(benchmark::State& aState) {
    Engine::World world;
    world.MakeCurrent();
    const int count = static_cast<int>(aState.range(0));
    std::vector<Coin*> coins;
    for (int i = 0; i < count; ++i) coins.push_back(world.CreateGameObject("Coin").AddComponent<Coin>());
    for (auto _ : aState) {
        int total = 0;
        for (Coin* coin : coins) total += coin->value;
        benchmark::DoNotOptimize(total);
        if (total != count * 10) aState.SkipWithError("the loop missed a coin");
    }
    aState.SetItemsProcessed(aState.iterations() * count);
}
BENCHMARK(BM_PointerLoopWalk)->Arg(1000);

void BM_PendingDelayedCalls(benchmark::State& aState) {
    Engine::World world;
    world.MakeCurrent();
    world.Frame(1.0 / 60.0);  // a frame step for the calls to count down
    ZelEngine::SetScenario(std::make_shared<ZelScenario>("Systems"));
    ZelEngine::Add(ZelDelayed::Scenario(), -1);
    const int count = static_cast<int>(aState.range(0));
    int fired = 0;
    for (int i = 0; i < count; ++i) ZelDelayed::Call(1.0e9f, [&fired] { ++fired; });
    ZelEngine::Execute();  // warm-up
    const std::size_t before = gAllocations;
    for (auto _ : aState) {
        ZelEngine::Execute();
        benchmark::ClobberMemory();
    }
    ReportAllocations(aState, before);
    aState.SetItemsProcessed(aState.iterations() * count);
    benchmark::DoNotOptimize(fired);
    ZelDelayed::Scenario()->Clear();
    ZelEngine::SetScenario(std::make_shared<ZelScenario>("Systems"));
}
BENCHMARK(BM_PendingDelayedCalls)->Arg(1000);

// The same countdown over plain records holding their callbacks.
void BM_DelayLoop(benchmark::State& aState) {
    struct Pending {
        float delay;
        std::function<void()> process;
    };
    const int count = static_cast<int>(aState.range(0));
    int fired = 0;
    std::vector<Pending> calls;
    for (int i = 0; i < count; ++i) calls.push_back({1.0e9f, [&fired] { ++fired; }});
    const float step = 1.0f / 60.0f;
    for (auto _ : aState) {
        for (std::size_t i = calls.size(); i-- > 0;) {
            calls[i].delay -= step;
            if (calls[i].delay <= 0.0f) calls[i].process();
        }
        benchmark::ClobberMemory();
    }
    aState.SetItemsProcessed(aState.iterations() * count);
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_DelayLoop)->Arg(1000);

} // namespace

int main(int aArgc, char** aArgv) {
    Engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&aArgc, aArgv);
    RatioReporter reporter({{"BM_RootExecute/10", "BM_HandLoopExecute/10", " (goal: within 1.2x)", 1.2},
                            {"BM_RootExecute/100", "BM_HandLoopExecute/100", " (goal: within 1.2x)", 1.2},
                            {"BM_RootExecute/1000", "BM_HandLoopExecute/1000", " (goal: within 1.2x)", 1.2},
                            {"BM_NodeListWalk/1000", "BM_PointerLoopWalk/1000", " (goal: within 1.5x)", 1.5},
                            {"BM_PendingDelayedCalls/1000", "BM_DelayLoop/1000", ""}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
