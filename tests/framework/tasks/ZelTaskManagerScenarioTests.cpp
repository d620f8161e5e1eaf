/*
 * Runs the shared task scenario frame by frame and reads the order of its managers from a string.
 * Recorder starts managers that append their name and may then stop, kill or start one; Frame
 * clears the string, runs one frame and returns it, so the expected text is the order of one pass.
 * A pass goes from the last added manager to the first, so the order of creation decides who acts
 * before whom. Weak pointers show when the scenario has let go of a manager or of a step's
 * captures.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TaskManagerFixture.h"
#include "framework/core/ZelEngine.h"
#include "framework/tasks/ZelTaskManager.h"

namespace {

using Zelkit::Core::ZelEngine;
using Zelkit::Tasks::UpdateMode;
using Zelkit::Tasks::ZelTaskManager;
using Zelkit::Tasks::ZelTaskManagerScenario;

class TaskScenarioTest : public ZelkitTests::TaskManagerFixture {
protected:
    // A started cycled manager whose one step records its name every frame and then runs aAction.
    std::shared_ptr<ZelTaskManager> Recorder(std::string aName, std::function<void(ZelTaskManager&)> aAction = {}) {
        auto manager = ZelTaskManager::Do(true);
        // The step captures a plain pointer: a shared one would make the manager own itself
        // through its step, and the tests that wait for it to be freed would fail.
        ZelTaskManager* raw = manager.get();
        manager->InstantTask([this, raw, aName, aAction] {
            calls += aName;
            if (aAction) aAction(*raw);
        });
        return manager;
    }

    std::string Frame() {
        calls.clear();
        Frames(1);
        return calls;
    }

    std::string calls;
};

TEST_F(TaskScenarioTest, IsTheNamedScenarioOfTheEngineRoot) {
    EXPECT_EQ(Scenario().Name(), "Task Manager Scenario");
    EXPECT_EQ(ZelEngine::Get<ZelTaskManagerScenario>(), ZelTaskManager::Scenario());
}

TEST_F(TaskScenarioTest, ManagersRunFromTheLastAddedToTheFirst) {
    auto a = Recorder("a");
    auto b = Recorder("b");
    auto c = Recorder("c");
    EXPECT_EQ(Frame(), "cba");
}

// Whatever way a manager leaves the list during its own step, every other one still runs.
TEST_F(TaskScenarioTest, ManagerLeavingDuringItsOwnStepSkipsNoOther) {
    struct Case {
        const char* name;
        std::function<void(ZelTaskManager&)> leave;
    };
    const Case cases[] = {
        {"stop", [](ZelTaskManager& aSelf) { aSelf.Stop(); }},
        {"kill", [](ZelTaskManager& aSelf) { aSelf.Kill(); }},
        {"manual", [](ZelTaskManager& aSelf) { aSelf.SetUpdateMode(UpdateMode::Manual); }},
        {"run out", [](ZelTaskManager& aSelf) { aSelf.SetIsCycled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = Recorder("1");
        // The returned shared pointer ends with this statement, so the weak one can expire as soon
        // as the scenario drops the manager.
        std::weak_ptr<ZelTaskManager> leaver = Recorder("L", c.leave);  // held by the scenario only
        auto last = Recorder("3");
        // L leaves in the middle of the pass, after 3 and before 1; a pass that lost its place in
        // the list would miss 1.
        EXPECT_EQ(Frame(), "3L1");
        EXPECT_EQ(Frame(), "31");
        EXPECT_TRUE(leaver.expired()) << "freed once the pass let go of it";
        // The scenario is shared by the cases, so both cycled managers are taken out before the
        // next one starts.
        first->Kill();
        last->Kill();
    }
}

TEST_F(TaskScenarioTest, ManagerStoppedByAnotherDuringThePassDoesNotRun) {
    auto first = Recorder("1");
    std::shared_ptr<ZelTaskManager> victim = Recorder("2");
    std::weak_ptr<ZelTaskManager> watch = victim;
    // Added last and therefore run first, so the victim is stopped before the pass reaches it.
    auto stopper = Recorder("3", [&](ZelTaskManager&) {
        if (!victim) return;
        victim->Stop();
        victim.reset();  // the pass still holds it
    });
    EXPECT_EQ(Frame(), "31");
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(Frame(), "31");
}

TEST_F(TaskScenarioTest, ManagerStartedDuringThePassFirstRunsInTheNextFrame) {
    std::shared_ptr<ZelTaskManager> late;
    auto starter = Recorder("s", [&](ZelTaskManager&) {
        if (!late) late = Recorder("n");
    });
    std::shared_ptr<ZelTaskManager> restarted = Recorder("r");
    restarted->Stop();
    // The pass runs t and then s. So r rejoins the list first and n is added after it, which makes
    // the list s, t, r, n and the next frame "nrts". Starting r again in that frame changes
    // nothing in its place.
    auto restarter = Recorder("t", [&](ZelTaskManager&) { restarted->Start(); });
    EXPECT_EQ(Frame(), "ts");
    EXPECT_EQ(Frame(), "nrts");
}

TEST_F(TaskScenarioTest, KillAllKillsEveryManager) {
    auto a = Recorder("a");
    auto b = ZelTaskManager::Do();
    b->Delay(1.0f).Delay(1.0f);
    // Sits between b and c: c has run before the kill, while a and b come later in the pass and
    // must be left out.
    std::weak_ptr<ZelTaskManager> killer = Recorder("k", [](ZelTaskManager&) { ZelTaskManager::Scenario()->KillAll(); });
    auto c = Recorder("c");
    EXPECT_EQ(Frame(), "ck") << "a killed manager does not run in the pass that killed it";
    EXPECT_EQ(Scenario().ManagerCount(), 0u);
    EXPECT_FALSE(a->IsStarted());
    EXPECT_FALSE(b->IsStarted());
    EXPECT_EQ(b->TaskCount(), 0);
    EXPECT_TRUE(killer.expired());
    EXPECT_EQ(Frame(), "");
}

TEST_F(TaskScenarioTest, LeavingTheEngineForgetsEveryManager) {
    auto a = Recorder("a");
    ZelEngine::Remove(ZelTaskManager::Scenario());
    EXPECT_EQ(Scenario().ManagerCount(), 0u);
    EXPECT_EQ(Frame(), "");
    // Put back with the same arguments the fixture uses, so the shared scenario is in the root
    // again.
    ZelEngine::Add(ZelTaskManager::Scenario(), -1);
}

// A throwing step reaches the caller of the frame; the pass lets go of everything it held, so
// the managers go on in later frames and a release asked for before the throw has happened.
TEST_F(TaskScenarioTest, ThrowingStepLeavesTheScenarioUsable) {
    auto first = Recorder("1");
    auto captured = std::make_shared<int>(0);
    auto thrower = ZelTaskManager::Do();
    ZelTaskManager* raw = thrower.get();
    thrower
        ->Task([raw, captured]() -> bool {
            // Moves the manager on to B before the throw, so B is the step that runs in the next
            // frame and the throwing one is not repeated.
            raw->Break();
            throw std::runtime_error("step failed");
        })
        .InstantTask([this] { calls += "B"; });
    std::weak_ptr<int> watch = captured;
    captured.reset();

    calls.clear();
    // Called directly and not through a frame, so that the exception arrives here. The thrower was
    // added after first, so it runs earlier and 1 has no turn in this pass.
    EXPECT_THROW(ZelEngine::Execute(), std::runtime_error);
    EXPECT_TRUE(watch.expired());
    auto added = Recorder("n");
    EXPECT_TRUE(Scenario().Contains(*added));
    EXPECT_EQ(Frame(), "nB1");
    first->Stop();
    // The thrower ran its last step in the frame before and finishes in this one without a call.
    EXPECT_EQ(Frame(), "n");
}

} // namespace
