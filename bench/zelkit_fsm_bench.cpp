// 1,000 state-machine agents, each running its current state's rule every frame (count frames,
// switch to the other state after a few), beside 1,000 behaviours running the same rule as a
// hand-written switch, both through the world's frame, and the ratio of the two. Every heap
// allocation is counted (bench/support/AllocationCounter.h) and reported per frame after warm-up.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/app/EngineComponents.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "framework/fsm/FsmComponents.h"
#include "framework/fsm/ZelFsmAgent.h"
#include "framework/fsm/ZelFsmState.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/RatioReporter.h"

namespace {

using Zelkit::Fsm::ZelFsmAgent;
using Zelkit::Fsm::ZelFsmPreset;

// Two benchmarks step a world holding kAgents objects and count heap allocations once warm-up is
// over. On one side a preset with two states drives each agent, and TimedState asks its agent to
// change state; on the other HandSwitch keeps the same counter and state in its own fields. Both
// add to gSwitches. Component types must be registered in main before the benchmarks run.
constexpr int kAgents = 1000;
// The first four calls only count; the fifth makes the switch.
constexpr int kFramesPerState = 5;
// Six times kFramesPerState, so both states have been in use before allocations are counted.
constexpr int kWarmUpFrames = 30;

// Shared by both rules, and handed to DoNotOptimize in main so that the counting stays observable.
long long gSwitches = 0;

// Stays kFramesPerState frames, then moves to the other of the two states.
class TimedState : public Zelkit::Fsm::ZelFsmState {
public:
    // The agent is looked up once here, so Execute does not search for the component on every
    // frame.
    void Create(Engine::GameObject& aAgent) override { _agent = aAgent.GetComponent<ZelFsmAgent>(); }
    // Restarts the count on entry, which is why Execute does not reset it when it switches.
    void Enter() override { _frames = 0; }
    void Execute() override {
        if (++_frames < kFramesPerState) return;
        ++gSwitches;
        // Turns 0 into 1 and 1 into 0, so it holds only for a preset of exactly two states.
        _agent->PerformState(1 - _agent->CurrentStateIndex());
    }

private:
    ZelFsmAgent* _agent = nullptr;
    int _frames = 0;
};

// The same rule written by hand.
class HandSwitch : public Engine::Behaviour {
public:
    void OnUpdate() override {
        // Both states follow the same rule, so they share one body.
        switch (_state) {
        case 0:
        case 1:
            if (++_frames < kFramesPerState) return;
            ++gSwitches;
            _state = 1 - _state;
            // Nothing like Enter runs here, so the count is reset by hand.
            _frames = 0;
            break;
        default:
            break;
        }
    }

private:
    int _state = 0;
    int _frames = 0;
};

// A dormant template root carrying T, kept out of the loaded scenes.
template <class T>
std::shared_ptr<Engine::Template> MakeTemplate(Engine::World& aWorld, Engine::Scene& aStore, const char* aName) {
    // The active scene is swapped for the store while the root is made, then restored, so that
    // objects created later do not land in the store.
    Engine::Scene& loaded = aWorld.ActiveScene();
    aWorld.SetActiveScene(aStore);
    Engine::GameObject& root = aWorld.CreateGameObject(aName);
    root.AddComponent<T>();
    aWorld.SetActiveScene(loaded);
    return std::make_shared<Engine::Template>(aName, root);
}

void ReportAllocations(benchmark::State& aState, std::size_t aBefore) {
    const std::size_t allocations = gAllocations - aBefore;
    // The library divides by the iterations: 3,000 allocations over 1,000 frames show as 3.
    aState.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void AgentsRunTheirRules(benchmark::State& aState) {
    Engine::World world;
    world.MakeCurrent();
    Engine::Scene& store = world.CreateScene("Templates", false);
    auto preset = std::make_shared<ZelFsmPreset>();
    preset->states = {{"On", {"On", MakeTemplate<TimedState>(world, store, "On")}, {}, true},
                      {"Off", {"Off", MakeTemplate<TimedState>(world, store, "Off")}, {}, false}};
    // The pairs are positions in the states list. Both directions are given because the agents go
    // back and forth.
    preset->transitions = {{0, 1}, {1, 0}};
    for (int i = 0; i < kAgents; ++i) {
        Engine::GameObject& object = world.CreateGameObject("Agent");
        // Inactive while the component is added, so the preset is already in place when the agent
        // is activated.
        object.SetActive(false);
        object.AddComponent<ZelFsmAgent>()->finiteStateMachinePreset = {"Preset", preset};
        object.SetActive(true);
    }
    for (int i = 0; i < kWarmUpFrames; ++i) world.Frame(1.0 / 60.0);

    // Read after warm-up, so building the world and the first frames are left out of the count.
    const std::size_t before = gAllocations;
    for (auto _ : aState) world.Frame(1.0 / 60.0);
    ReportAllocations(aState, before);
    aState.SetItemsProcessed(aState.iterations() * kAgents);
}
BENCHMARK(AgentsRunTheirRules);

void HandWrittenSwitches(benchmark::State& aState) {
    Engine::World world;
    world.MakeCurrent();
    for (int i = 0; i < kAgents; ++i) world.CreateGameObject("Switch").AddComponent<HandSwitch>();
    for (int i = 0; i < kWarmUpFrames; ++i) world.Frame(1.0 / 60.0);

    const std::size_t before = gAllocations;
    for (auto _ : aState) world.Frame(1.0 / 60.0);
    ReportAllocations(aState, before);
    aState.SetItemsProcessed(aState.iterations() * kAgents);
}
BENCHMARK(HandWrittenSwitches);

} // namespace

int main(int aArgc, char** aArgv) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::RegisterEngineComponents();
    Zelkit::Fsm::RegisterFsmTypes();
    // TimedState is local to this benchmark, so the engine and state-machine registrations above
    // do not cover it.
    Engine::ComponentRegistry::Instance().Register<TimedState>();
    benchmark::Initialize(&aArgc, aArgv);
    RatioReporter reporter({{"AgentsRunTheirRules", "HandWrittenSwitches", ""}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    benchmark::DoNotOptimize(gSwitches);
    return 0;
}
