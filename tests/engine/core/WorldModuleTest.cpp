/*
 * Records the calls a World makes into its modules and behaviours as strings in one shared list,
 * then compares the list with the expected order. Phases follow each other in a fixed order, and
 * within a phase the modules run in the order they were added. The recorders hold the list by
 * reference or pointer, so it must stay alive while frames run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace Engine;

namespace {

// Records each phase it implements as "name:Phase"; this one implements only the tween phase.
class PhaseRecorder : public WorldModule {
public:
    PhaseRecorder(std::vector<std::string>& aCalls, std::string aName) : _calls(aCalls), _name(std::move(aName)) {}
    void OnTweens() override { Log("Tweens"); }

protected:
    void Log(const char* aPhase) { _calls.push_back(_name + ":" + aPhase); }

private:
    std::vector<std::string>& _calls;
    std::string _name;
};

// Inherits the tween phase and adds the other five, so it logs all six phases the tests name.
class EveryPhaseRecorder : public PhaseRecorder {
public:
    using PhaseRecorder::PhaseRecorder;
    void OnFrameStart() override { Log("FrameStart"); }
    void OnFixedStep(float aStep) override { Log("FixedStep"); }
    void OnUiEvents() override { Log("UiEvents"); }
    void OnLayout() override { Log("Layout"); }
    void OnSceneWork() override { Log("SceneWork"); }
};

class UpdateRecorder : public Behaviour {
public:
    // Must be set before the first frame, because the update methods use it without a check.
    std::vector<std::string>* calls = nullptr;
    void OnUpdate() override { calls->push_back("behaviour:Update"); }
    void OnLateUpdate() override { calls->push_back("behaviour:Late"); }
};

// Adds a second module from its UI phase, the first time only.
class ModuleAdder : public WorldModule {
public:
    ModuleAdder(World& aWorld, std::vector<std::string>& aCalls) : _world(aWorld), _calls(aCalls) {}
    void OnUiEvents() override {
        // The world is in the middle of its UI phase when the module is added; the flag keeps
        // later frames from adding another.
        if (!_added) _world.AddModule<EveryPhaseRecorder>(_calls, "late");
        _added = true;
    }

private:
    World& _world;
    std::vector<std::string>& _calls;
    bool _added = false;
};

TEST(WorldModuleTest, ModulesRunTheirPhasesInFrameOrderAndAddOrderWhileUnusedPhasesAreDropped) {
    World world;
    std::vector<std::string> calls;
    world.AddModule<EveryPhaseRecorder>(calls, "a");
    // The reference is used again after another module is added and three frames have run, so the
    // module must stay at the same address.
    auto& tweensOnly = world.AddModule<PhaseRecorder>(calls, "b");
    world.AddModule<EveryPhaseRecorder>(calls, "c");
    world.CreateGameObject("Object").AddComponent<UpdateRecorder>()->calls = &calls;
    world.Frame(1.0 / 60.0);  // the behaviour starts; exactly one fixed step at 60 frames per second
    // Drops what the starting frame logged, so that just the two frames below are compared.
    calls.clear();
    for (int frame = 0; frame < 2; ++frame) world.Frame(1.0 / 60.0);
    // Module "b" appears once, under tweens. The behaviour's update falls between UI events and
    // tweens, and its late update between layout and scene work.
    const std::vector<std::string> oneFrame = {
        "a:FrameStart", "c:FrameStart", "a:FixedStep", "c:FixedStep", "a:UiEvents", "c:UiEvents",
        "behaviour:Update", "a:Tweens", "b:Tweens", "c:Tweens", "a:Layout", "c:Layout",
        "behaviour:Late", "a:SceneWork", "c:SceneWork",
    };
    std::vector<std::string> expected = oneFrame;
    expected.insert(expected.end(), oneFrame.begin(), oneFrame.end());
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(tweensOnly.UsesPhase(WorldModule::kTweens));
    for (WorldModule::Phase phase : {WorldModule::kFrameStart, WorldModule::kFixedStep, WorldModule::kUiEvents,
                                     WorldModule::kLayout, WorldModule::kSceneWork})
        EXPECT_FALSE(tweensOnly.UsesPhase(phase)) << "phase " << phase;
}

TEST(WorldModuleTest, AModuleAddedDuringAPhaseJoinsFromTheNextPhase) {
    World world;
    std::vector<std::string> calls;
    world.AddModule<ModuleAdder>(world, calls);
    world.Frame(1.0 / 60.0);
    // The adder acts during UI events and logs nothing itself. The new module therefore misses
    // frame start, the fixed step and the running UI phase, and begins with tweens.
    const std::vector<std::string> firstFrame = {"late:Tweens", "late:Layout", "late:SceneWork"};
    EXPECT_EQ(calls, firstFrame);
    calls.clear();
    world.Frame(1.0 / 60.0);
    // From the second frame on the module takes part in every phase; a second copy would show up
    // here as doubled entries.
    const std::vector<std::string> secondFrame = {"late:FrameStart", "late:FixedStep", "late:UiEvents",
                                                  "late:Tweens", "late:Layout", "late:SceneWork"};
    EXPECT_EQ(calls, secondFrame);
    ASSERT_NE(world.GetModule<EveryPhaseRecorder>(), nullptr);
}

} // namespace
