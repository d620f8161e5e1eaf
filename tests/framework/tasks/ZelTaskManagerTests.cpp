/*
 * Builds managers from small recording steps, runs them through whole frames and compares which
 * steps were called in which frame. Mark, Takes and Endless make steps that finish at once, after
 * a set number of calls, or not by themselves; they write to the shared calls list, which RunTrace
 * empties before each frame and turns into text such as "A A B -". The first step given to an idle
 * manager starts it and becomes the current one, and later steps wait in a queue, so TaskCount
 * leaves the current one out.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TaskManagerFixture.h"
#include "framework/tasks/ZelTaskManager.h"

namespace {

using Zelkit::Tasks::UpdateMode;
using Zelkit::Tasks::ZelTaskManager;

// Records which steps ran in each frame: RunTrace gives one word per frame, the names of the steps
// called in that frame, or "-" when none was.
class TaskSequenceTest : public ZelkitTests::TaskManagerFixture {
protected:
    std::function<void()> Mark(std::string aName) {
        return [this, aName] { calls.push_back(aName); };
    }
    // A step that is finished at its aFrames-th call, and then starts counting again.
    std::function<bool()> Takes(std::string aName, int aFrames) {
        // The count sits behind a shared pointer because the lambda can't change its own captures,
        // and copies of the std::function then share one count.
        auto count = std::make_shared<int>(0);
        return [this, aName, aFrames, count] {
            calls.push_back(aName);
            // With aFrames 3 the calls return false, false, true. The reset makes the step take
            // three frames again when a cycled manager comes back to it.
            if (++*count < aFrames) return false;
            *count = 0;
            return true;
        };
    }
    // Reports false on every call, so a manager gets past it just by Break, or by a Stop or Kill
    // followed by a new Start.
    std::function<bool()> Endless(std::string aName) {
        return [this, aName] {
            calls.push_back(aName);
            return false;
        };
    }

    std::string RunTrace(int aFrames, double aSeconds = 0.125) {
        std::string trace;
        for (int i = 0; i < aFrames; ++i) {
            // Cleared for each frame, so a word holds the steps of that frame alone; after
            // RunTrace the list still holds the last frame's calls.
            calls.clear();
            Frames(1, aSeconds);
            std::string word;
            // Several calls in one frame run together without a space, so two steps in the same
            // frame would read "AB" and not "A B".
            for (const std::string& call : calls) word += call;
            if (!trace.empty()) trace += ' ';
            trace += word.empty() ? "-" : word;
        }
        return trace;
    }

    static std::string Repeat(const std::string& aText, int aTimes) {
        std::string result;
        for (int i = 0; i < aTimes; ++i) result += (i > 0 ? " " : "") + aText;
        return result;
    }

    std::vector<std::string> calls;
};

// One round takes 3 + 1 + 4 = 8 frames, so 24 frames are three full rounds. The finished event
// stays silent because each finished step goes to the back of the queue.
TEST_F(TaskSequenceTest, CycledSequenceRepeatsForeverAndNeverFinishes) {
    int finished = 0;
    auto manager = ZelTaskManager::Do(true);
    manager->EventFinished.Add([&](ZelTaskManager&) { ++finished; });
    manager->Task(Takes("A", 3)).InstantTask(Mark("B")).Delay(0.5f);
    // 0.125 s frames: the delay builds up 0.125, 0.25, 0.375, 0.5 and is done in its fourth frame.
    EXPECT_EQ(RunTrace(24), Repeat("A A A B - - - -", 3));
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(manager->IsStarted());
    EXPECT_EQ(manager->TaskCount(), 2) << "the current step is not counted";
}

TEST_F(TaskSequenceTest, EveryStepTakesAFrameAndTheFinishComesOneFrameLater) {
    for (int steps : {1, 3}) {
        SCOPED_TRACE(steps);
        std::vector<std::string> events;
        auto manager = ZelTaskManager::Do();
        manager->EventFinished.Add([&](ZelTaskManager& aManager) {
            EXPECT_EQ(&aManager, manager.get());
            EXPECT_FALSE(aManager.IsStarted());
            events.push_back("finished@" + std::to_string(frame));
        });
        manager->OnComplete([&] { events.push_back("complete@" + std::to_string(frame)); });
        // The frame counter goes on across both runs of the loop, so expected frames are counted
        // from here. With three steps they run at first, first + 1 and first + 2, and the finish
        // comes at first + 3.
        const int first = frame + 1;
        for (int i = 0; i < steps; ++i) manager->InstantTask([&] { events.push_back("step@" + std::to_string(frame)); });
        // One frame more than the finish needs, so a repeated event would show up.
        Frames(steps + 2);

        std::vector<std::string> expected;
        for (int i = 0; i < steps; ++i) expected.push_back("step@" + std::to_string(first + i));
        expected.push_back("finished@" + std::to_string(first + steps));
        // Same frame as the event but after it: the one-shot callback is called once the
        // subscribers have been.
        expected.push_back("complete@" + std::to_string(first + steps));
        EXPECT_EQ(events, expected);
        EXPECT_FALSE(manager->IsStarted());
        EXPECT_FALSE(Scenario().Contains(*manager));
    }
}

// A is current as soon as it is added, so urgent steps can't get in front of it. X goes to the
// front of the queue before B, then Y in front of X, which gives A, Y, X, B.
TEST_F(TaskSequenceTest, UrgentStepsRunBeforeTheWaitingOnesInReverseOrder) {
    auto manager = ZelTaskManager::Do();
    manager->InstantTask(Mark("A")).InstantTask(Mark("B"));
    manager->UrgentInstantTask(Mark("X")).UrgentTask([this] {
        calls.push_back("Y");
        return true;
    });
    EXPECT_EQ(RunTrace(5), "A Y X B -");
}

TEST_F(TaskSequenceTest, AnUrgentStepNeverInterruptsTheCurrentOne) {
    auto manager = ZelTaskManager::Do();
    manager->Task(Takes("A", 2)).InstantTask(Mark("B"));
    EXPECT_EQ(RunTrace(1), "A");
    // A still needs its second call. The delay is put in front of B and X in front of the delay;
    // even a delay of zero uses up a frame, which is the first "-" in the trace.
    manager->UrgentDelay(0.0f).UrgentInstantTask(Mark("X"));
    EXPECT_EQ(RunTrace(5), "A X - B -");
}

TEST_F(TaskSequenceTest, DelayFinishesOnceScaledFrameTimeReachesIt) {
    // The first frame whose built-up frame time reaches one second at 60 frames per second.
    int framesForOneSecond = 0;
    // Adds up the same float values a delay would, because 1/60 is not exact in binary and the sum
    // may reach one second a frame away from the sixtieth. The cases use this count and not a
    // fixed 60.
    for (float built = 0.0f; built < 1.0f; ++framesForOneSecond) built += static_cast<float>(1.0 / 60.0);
    ASSERT_NEAR(framesForOneSecond, 60, 1);

    struct Case {
        float delay;
        float timeScale;
        double frameSeconds;
        int finishFrame;  // counted from the first frame of the delay
    };
    // Built-up time per frame is frame seconds times scale: at scale 0.5 a frame adds 0.0625 s and
    // half a second takes 8 frames, at scale 2 it adds 0.25 s and takes 2. Zero and negative
    // delays are done in their first frame.
    const Case cases[] = {
        {0.0f, 1.0f, 0.125, 1},  {-1.0f, 1.0f, 0.125, 1}, {0.5f, 1.0f, 0.125, 4},
        {0.5f, 0.5f, 0.125, 8},  {0.5f, 2.0f, 0.125, 2},  {1.0f, 1.0f, 1.0 / 60.0, framesForOneSecond},
        {0.5f, 0.0f, 0.125, -1},  // time stands still: never
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " scale " << c.timeScale);
        world.GetTime().SetTimeScale(c.timeScale);
        // Stays at -1 when the step behind the delay is not reached, which is what the case with
        // scale 0 expects.
        int doneFrame = -1;
        const int start = frame;
        auto manager = ZelTaskManager::Do();
        // The marking step runs one frame after the delay is done, hence the extra 1: a delay that
        // ends in its fourth frame is followed by the step in the fifth, and 5 - 1 gives 4.
        manager->Delay(c.delay).InstantTask([&] { doneFrame = frame - start - 1; });
        Frames(80, c.frameSeconds);
        EXPECT_EQ(doneFrame, c.finishFrame);
        // The delay at scale 0 is still waiting after the 80 frames and would stay in the
        // scenario.
        manager->Kill();
    }
    world.GetTime().SetTimeScale(1.0f);
}

TEST_F(TaskSequenceTest, PausedManagerAdvancesNeitherStepsNorDelays) {
    auto manager = ZelTaskManager::Do();
    manager->Task(Takes("A", 2)).Delay(0.5f).InstantTask(Mark("C"));
    EXPECT_EQ(RunTrace(1), "A");
    manager->SetIsPaused(true);
    EXPECT_EQ(RunTrace(3), "- - -");
    manager->SetIsPaused(false);
    EXPECT_EQ(RunTrace(3), "A - -");  // the delay has built up 0.25 s
    manager->SetIsPaused(true);
    // Three paused frames last 0.375 s, more than the 0.25 s still missing, so a delay that
    // counted paused time would be over by now.
    EXPECT_EQ(RunTrace(3), "- - -");
    EXPECT_TRUE(manager->IsStarted());
    EXPECT_TRUE(Scenario().Contains(*manager));
    manager->SetIsPaused(false);
    // Two more frames bring the delay from 0.25 to 0.5 s, and C follows in the third.
    EXPECT_EQ(RunTrace(3), "- - C");
}

TEST_F(TaskSequenceTest, StepIgnoringTheCycleRunsOnceInACycledManager) {
    auto manager = ZelTaskManager::Do(true);
    manager->InstantTask(Mark("A"), true).InstantTask(Mark("B"));
    EXPECT_EQ(RunTrace(4), "A B B B");
    // B is the current step and A was released after its one call, so nothing is waiting.
    EXPECT_EQ(manager->TaskCount(), 0);
}

// Covers callbacks with one to five arguments and all four ways to add a step. The two urgent
// steps are added last but run right after the first, the later one ahead: v8 is 4 + 4, then u9,
// and 24 is 1 * 2 * 3 * 4.
TEST_F(TaskSequenceTest, ArgumentsAreStoredWithTheirSteps) {
    auto manager = ZelTaskManager::Do();
    manager
        ->Task([this](int aA) {
            calls.push_back(std::to_string(aA));
            return true;
        }, 1)
        .InstantTask([this](const std::string& aA, int aB) { calls.push_back(aA + std::to_string(aB)); }, std::string("b"), 2)
        .Task([this](int aA, int aB, int aC) {
            calls.push_back(std::to_string(aA + aB + aC));
            return true;
        }, 1, 1, 1)
        .InstantTask([this](char aA, char aB, char aC, char aD) { calls.push_back({aA, aB, aC, aD}); }, 'w', 'x', 'y', 'z')
        .Task([this](int aA, int aB, int aC, int aD, const std::string& aE) {
            calls.push_back(std::to_string(aA * aB * aC * aD) + aE);
            return true;
        }, 1, 2, 3, 4, std::string("!"))
        .UrgentInstantTask([this](int aA) { calls.push_back("u" + std::to_string(aA)); }, 9)
        .UrgentTask([this](int aA, int aB) {
            calls.push_back("v" + std::to_string(aA + aB));
            return true;
        }, 4, 4);
    EXPECT_EQ(RunTrace(8), "1 v8 u9 b2 3 wxyz 24! -");
}

// A trailing bool is the step's IgnoreCycle when the callback takes one argument fewer.
TEST_F(TaskSequenceTest, TrailingBoolIsIgnoreCycleWhenTheCallbackDoesNotTakeIt) {
    auto manager = ZelTaskManager::Do(true);
    // The callback takes one int, so the trailing true is left over and becomes IgnoreCycle: the
    // step runs once.
    manager->InstantTask([this](int aA) { calls.push_back("once" + std::to_string(aA)); }, 1, true)
        .InstantTask([this](int aA, bool aB) { calls.push_back(aB ? "T" : "F"); }, 2, true);
    EXPECT_EQ(RunTrace(3), "once1 T T");
}

TEST_F(TaskSequenceTest, CompletionCallbackIsOneShotAndEventSubscribersStay) {
    int finished = 0;
    std::vector<std::string> completions;
    auto manager = ZelTaskManager::Do();
    manager->EventFinished.Add([&](ZelTaskManager&) { ++finished; });
    manager->OnComplete([&] {
        completions.push_back("first");
        // Installed while the first callback is still running; the manager clears the slot after
        // the call, so this one is lost as well.
        manager->OnComplete([&] { completions.push_back("installed inside"); });
    });
    manager->InstantTask(Mark("A"));
    Frames(3);
    // The manager has finished and is idle, so a new step starts it again without a call to Start.
    manager->InstantTask(Mark("B"));
    Frames(3);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(completions, std::vector<std::string>{"first"}) << "the one installed from inside is cleared with it";
}

TEST_F(TaskSequenceTest, StepAddedAfterTheLastOneFinishedWaitsForTheNextStart) {
    auto manager = ZelTaskManager::Do();
    int finished = 0;
    manager->EventFinished.Add([&](ZelTaskManager&) { ++finished; });
    manager->InstantTask(Mark("A"));
    EXPECT_EQ(RunTrace(1), "A");
    // A is done, but the manager finishes one frame later and still counts as started. The new
    // step is therefore just queued; it neither becomes current nor prevents the finish.
    manager->InstantTask(Mark("late"));
    EXPECT_EQ(RunTrace(3), "- - -");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(manager->IsStarted());
    EXPECT_EQ(manager->TaskCount(), 1);
    manager->Start();
    EXPECT_EQ(RunTrace(2), "late -");
    EXPECT_EQ(finished, 2);
}

TEST_F(TaskSequenceTest, StopKeepsTheStepsAndRestartSkipsTheInterruptedOne) {
    auto manager = ZelTaskManager::Do();
    manager->Task(Endless("A")).InstantTask(Mark("B"));
    EXPECT_EQ(RunTrace(2), "A A");
    manager->Stop();
    EXPECT_FALSE(manager->IsStarted());
    EXPECT_FALSE(Scenario().Contains(*manager));
    // B is waiting; the interrupted A is still the current step and is not counted.
    EXPECT_EQ(manager->TaskCount(), 1);
    EXPECT_EQ(RunTrace(2), "- -");
    // Start treats the interrupted step as over, so the manager goes on with B and does not call A
    // again.
    manager->Start();
    EXPECT_EQ(RunTrace(2), "B -");
}

TEST_F(TaskSequenceTest, RestartOfACycledManagerMovesTheInterruptedStepBack) {
    auto manager = ZelTaskManager::Do(true);
    manager->Task(Endless("A"), true).InstantTask(Mark("B")).InstantTask(Mark("C"), true);
    EXPECT_EQ(RunTrace(1), "A");
    manager->Stop();
    // The queue becomes C, A with B as the current step. B runs and goes behind A, C is released
    // after its one run because it ignores the cycle, and then A keeps the manager busy.
    manager->Start();
    // Moved back whatever its IgnoreCycle, and released only when it finishes by itself.
    EXPECT_EQ(RunTrace(5), "B C A A A");
    // Break ends A as if it had finished, so its IgnoreCycle applies now and B is left alone in
    // the cycle.
    manager->Break();
    EXPECT_EQ(RunTrace(3), "B B B");
}

TEST_F(TaskSequenceTest, KillReleasesTheWaitingStepsButNotTheCurrentOne) {
    auto current = std::make_shared<int>(0);
    auto waiting = std::make_shared<int>(0);
    int finished = 0;
    auto manager = ZelTaskManager::Do();
    manager->EventFinished.Add([&](ZelTaskManager&) { ++finished; });
    manager->Task([current] { return false; }).InstantTask([waiting] {}).Delay(1.0f);
    Frames(1);
    // One owner is the test's variable and the other the step's capture, so use_count tells
    // whether the manager still holds the step.
    ASSERT_EQ(waiting.use_count(), 2);
    manager->Kill();
    EXPECT_FALSE(manager->IsStarted());
    EXPECT_FALSE(Scenario().Contains(*manager));
    EXPECT_EQ(manager->TaskCount(), 0);
    EXPECT_EQ(waiting.use_count(), 1);
    // Kill can be called from inside the running step, so the current one is not released here.
    EXPECT_EQ(current.use_count(), 2);
    Frames(2);
    EXPECT_EQ(finished, 0);

    // Start drops the kept step at once but reports nothing yet; the finished event comes with the
    // next frame, while Kill itself raised none.
    manager->Start();  // the kept step is handled as finished: nothing is left
    EXPECT_EQ(current.use_count(), 1);
    Frames(1);
    EXPECT_EQ(finished, 1);
}

TEST_F(TaskSequenceTest, BreakSkipsTheCurrentStep) {
    auto plain = ZelTaskManager::Do();
    plain->Task(Endless("A")).InstantTask(Mark("B"));
    EXPECT_EQ(RunTrace(1), "A");
    plain->Break();
    EXPECT_EQ(RunTrace(2), "B -");
    plain->Break();  // no current step: nothing
    EXPECT_FALSE(plain->IsStarted());

    auto cycled = ZelTaskManager::Do(true);
    cycled->Task(Endless("C")).InstantTask(Mark("D"));
    EXPECT_EQ(RunTrace(1), "C");
    cycled->Break();
    // The broken C went behind D and was not dropped, so it comes round again in the second frame.
    EXPECT_EQ(RunTrace(3), "D C C");
    // Its endless step would otherwise write C into the traces of the next manager.
    cycled->Kill();

    auto once = ZelTaskManager::Do(true);
    once->Task(Endless("E"), true).InstantTask(Mark("F"));
    EXPECT_EQ(RunTrace(1), "E");
    once->Break();
    EXPECT_EQ(RunTrace(2), "F F") << "a broken step that ignores the cycle is released";
}

// The step's result moves the manager on from that step only, so breaking from inside the
// callback and then reporting done skips nothing else.
TEST_F(TaskSequenceTest, BreakFromInsideTheStepMovesOnOnce) {
    auto manager = ZelTaskManager::Do();
    auto captured = std::make_shared<std::string>("A");
    // Captures a weak pointer to its manager, since a shared one would keep manager and step alive
    // through each other.
    manager->Task([this, captured, weak = std::weak_ptr<ZelTaskManager>(manager)] {
            weak.lock()->Break();
            calls.push_back(*captured);  // the step is released only when this returns
            // Break has already made B the current step; if this result were applied to whichever
            // step is current, B would be skipped and the trace would read "A C".
            return true;
        })
        .InstantTask(Mark("B"))
        .InstantTask(Mark("C"));
    std::weak_ptr<std::string> watch = captured;
    // Leaves the step's capture as the last owner, so the weak pointer expires when the step is
    // released.
    captured.reset();
    EXPECT_EQ(RunTrace(4), "A B C -");
    EXPECT_TRUE(watch.expired());
}

TEST_F(TaskSequenceTest, StepThatBreaksAndKillsItsCycledManagerIsReleasedAfterItReturns) {
    auto manager = ZelTaskManager::Do(true);
    ZelTaskManager* raw = manager.get();
    auto captured = std::make_shared<std::string>("A");
    manager
        ->Task([this, raw, captured] {
            raw->Break();  // moves this step to the back of the queue, behind B
            raw->Kill();   // releases the queue, this step included
            // Reads the capture after the queue that held this step has been emptied; it works
            // because the running step is kept alive until it returns.
            calls.push_back(*captured);
            return false;
        })
        .InstantTask(Mark("B"));
    std::weak_ptr<std::string> watch = captured;
    captured.reset();
    EXPECT_EQ(RunTrace(1), "A");
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(manager->TaskCount(), 0);
    // Drops the last reference, as Kill has already taken the manager out of the scenario.
    manager.reset();  // the current step B stays with the killed manager until it goes
    EXPECT_EQ(RunTrace(1), "-");
}

TEST_F(TaskSequenceTest, ManualManagerIsSteppedByItsOwnerOnly) {
    auto manager = ZelTaskManager::Do();
    // The mode is set before the first step, so adding the steps starts the manager without
    // putting it into the scenario.
    manager->SetUpdateMode(UpdateMode::Manual).InstantTask(Mark("A")).InstantTask(Mark("B"));
    EXPECT_TRUE(manager->IsStarted());
    EXPECT_FALSE(Scenario().Contains(*manager));
    EXPECT_EQ(RunTrace(2), "- -");
    manager->Execute();
    // RunTrace left the list empty, so the single entry comes from the Execute call above.
    EXPECT_EQ(calls, std::vector<std::string>{"A"});

    // A started manager joins the scenario on the switch and continues with B; it leaves again
    // when it finishes in the second frame.
    manager->SetUpdateMode(UpdateMode::Auto);
    EXPECT_TRUE(Scenario().Contains(*manager));
    EXPECT_EQ(RunTrace(2), "B -");
    EXPECT_FALSE(Scenario().Contains(*manager));
}

TEST_F(TaskSequenceTest, StartedAutomaticManagerIsInTheScenarioOnce) {
    // Counts are compared with this value and not with fixed numbers, so managers already in the
    // scenario would not matter.
    const std::size_t before = Scenario().ManagerCount();
    auto manager = ZelTaskManager::Do(true);
    manager->InstantTask(Mark("A")).Task(Endless("B")).Delay(1.0f);
    // The first step has already started the manager; a second Start must not enter it twice.
    manager->Start();
    EXPECT_EQ(Scenario().ManagerCount(), before + 1);
    manager->SetUpdateMode(UpdateMode::Manual);
    manager->SetUpdateMode(UpdateMode::Auto);
    EXPECT_EQ(Scenario().ManagerCount(), before + 1);
    manager->Stop();
    // Stopping a manager that is already stopped changes nothing, so the count does not fall below
    // the starting value.
    manager->Stop();
    EXPECT_EQ(Scenario().ManagerCount(), before);
}

TEST_F(TaskSequenceTest, ManagerWithoutAReferenceRunsAndIsFreedWhenItStops) {
    std::weak_ptr<ZelTaskManager> watch;
    {
        auto manager = ZelTaskManager::Do();
        manager->InstantTask(Mark("A")).InstantTask(Mark("B"));
        watch = manager;
    }
    EXPECT_EQ(RunTrace(2), "A B");
    // Both steps are done, but the finish is due in the next frame, and until then the scenario
    // keeps the manager alive.
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(RunTrace(1), "-");
    EXPECT_TRUE(watch.expired());

    // Killed through a plain pointer while only the scenario holds it.
    ZelTaskManager* raw = nullptr;
    {
        auto manager = ZelTaskManager::Do();
        manager->Task(Endless("C")).InstantTask(Mark("D"));
        raw = manager.get();
        watch = manager;
    }
    EXPECT_EQ(RunTrace(1), "C");
    // Removes the scenario's reference, the last one, so the manager is destroyed by the time the
    // call is over and raw must not be used afterwards.
    raw->Kill();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(RunTrace(1), "-");
}

TEST_F(TaskSequenceTest, AbsentCallbackIsRefusedWithAnAssertion) {
    // Covers the plain, urgent and instant forms, with and without arguments. The types are
    // spelled out where arguments follow, because neither nullptr nor {} lets the compiler deduce
    // them.
    const std::vector<std::function<void(ZelTaskManager&)>> adds = {
        [](ZelTaskManager& aManager) { aManager.Task(nullptr); },
        [](ZelTaskManager& aManager) { aManager.UrgentTask(nullptr, true); },
        [](ZelTaskManager& aManager) { aManager.InstantTask(nullptr); },
        [](ZelTaskManager& aManager) { aManager.UrgentInstantTask(nullptr); },
        [](ZelTaskManager& aManager) { aManager.Task<int>(nullptr, 1); },
        [](ZelTaskManager& aManager) { aManager.InstantTask<int, int, int, int, int>(nullptr, 1, 2, 3, 4, 5); },
        [](ZelTaskManager& aManager) { aManager.UrgentInstantTask<std::string>({}, "x"); },
    };
    for (std::size_t i = 0; i < adds.size(); ++i) {
        SCOPED_TRACE(i);
        errors.clear();
        auto manager = ZelTaskManager::Do();
        adds[i](*manager);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("A task step needs a callback; it was not added."), std::string::npos) << errors[0];
        EXPECT_EQ(manager->TaskCount(), 0);
        // A refused step must not count as the first one, so the manager is neither started nor
        // entered into the scenario.
        EXPECT_FALSE(manager->IsStarted());
        EXPECT_FALSE(Scenario().Contains(*manager));
    }
    // A refused step leaves the rest of the chain working.
    auto manager = ZelTaskManager::Do();
    // The refused call still returns the manager, and no empty frame is left in its place between
    // A and B.
    manager->InstantTask(Mark("A")).Task(nullptr).InstantTask(Mark("B"));
    EXPECT_EQ(RunTrace(3), "A B -");
}

TEST_F(TaskSequenceTest, AutomaticManagerNotOwnedBySharedPointerIsNotStarted) {
    // Lives on the stack, so no shared pointer exists that the scenario could keep. The start is
    // refused with one error, yet the step stays in the queue.
    ZelTaskManager manager;
    manager.InstantTask(Mark("A"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(manager.IsStarted());
    EXPECT_EQ(manager.TaskCount(), 1);

    ZelTaskManager manual;
    // Manual mode needs no entry in the scenario, so a manager owned directly can still be started
    // and stepped by hand.
    manual.SetUpdateMode(UpdateMode::Manual).InstantTask(Mark("B"));
    manual.Execute();
    EXPECT_EQ(calls, std::vector<std::string>{"B"});
    errors.clear();
    manual.SetUpdateMode(UpdateMode::Auto);
    EXPECT_EQ(errors.size(), 1u) << "it can't join the scenario, so it stays manual";
    EXPECT_FALSE(Scenario().Contains(manual));
}

} // namespace
