// Delayed calls: the frame they fire in, their order, changes made while they fire, Kill, and the
// scenario that holds them.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "framework/core/ZelDelayed.h"
#include "framework/core/ZelEngine.h"
#include "tests/framework/core/CoreTestSupport.h"

namespace ZelkitTests {
namespace {

using Zelkit::Core::DelayedCall;
using Zelkit::Core::ZelDelayed;
using Zelkit::Core::ZelDelayedCallScenario;
using Zelkit::Core::ZelEngine;

class ZelDelayedTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        world.MakeCurrent();
        // The delayed-call scenario lives for the whole run. Its first use joins it to this test's
        // root; otherwise it is given to this test's new root. Either way it starts empty.
        auto delayed = ZelDelayed::Scenario();
        if (ZelEngine::Get<ZelDelayedCallScenario>() == nullptr) ZelEngine::Add(delayed, -1);
        delayed->Clear();
        world.CreateGameObject("Game").AddComponent<EngineDriver>();
    }

    // Runs aCount frames of aStep seconds; frames are numbered from 1 in each test.
    void RunFrames(int aCount, double aStep = 0.1) {
        for (int i = 0; i < aCount; ++i) {
            ++frame;
            world.Frame(aStep);
        }
    }

    std::function<void()> Note(std::string aName) {
        return [this, aName] { fired.push_back(aName + "@" + std::to_string(frame)); };
    }

    Engine::World world;
    int frame = 0;
    std::vector<std::string> fired;
};

TEST_F(ZelDelayedTest, FiresInTheFrameItsDelayRunsOut) {
    struct Case {
        float delay;
        const char* expected;
    };
    const Case cases[] = {
        {0.25f, "call@3"},  // 0.15, 0.05, then -0.05 left
        {0.1f, "call@1"},   // runs out exactly in the first frame
        {0.0f, "call@1"},   // never immediately: in the next engine frame
        {-1.0f, "call@1"},
        {0.95f, "call@10"},
    };
    for (const Case& c : cases) {
        fired.clear();
        frame = 0;
        ZelDelayed::Call(c.delay, Note("call"));
        EXPECT_TRUE(fired.empty()) << c.delay;
        RunFrames(12);
        EXPECT_EQ(fired, (std::vector<std::string>{c.expected})) << c.delay;
    }
}

TEST_F(ZelDelayedTest, CallsDueInTheSameFrameFireLatestScheduledFirst) {
    ZelDelayed::Call(0.15f, Note("A"));
    ZelDelayed::Call(0.2f, Note("B"));
    ZelDelayed::Call(0.05f, Note("C"));
    RunFrames(3);
    EXPECT_EQ(fired, (std::vector<std::string>{"C@1", "B@2", "A@2"}));
}

TEST_F(ZelDelayedTest, CallScheduledWhileFiringWaitsForTheNextFrame) {
    ZelDelayed::Call(0.0f, [this] {
        Note("outer")();
        ZelDelayed::Call(0.0f, Note("inner"));
    });
    RunFrames(3);
    EXPECT_EQ(fired, (std::vector<std::string>{"outer@1", "inner@2"}));
}

TEST_F(ZelDelayedTest, KilledCallsDoNotFireUnlessAlreadyDueInThatPass) {
    auto killedEarly = ZelDelayed::Call(0.2f, Note("killed-early"));
    auto dueTogether = ZelDelayed::Call(0.05f, Note("due-together"));
    auto notYetDue = ZelDelayed::Call(0.5f, Note("not-yet-due"));
    // Scheduled last, so it fires first in its frame and kills the others from inside the pass.
    ZelDelayed::Call(0.05f, [&] {
        Note("killer")();
        dueTogether->Kill();
        notYetDue->Kill();
    });
    killedEarly->Kill();
    RunFrames(8);
    EXPECT_EQ(fired, (std::vector<std::string>{"killer@1", "due-together@1"}));
    EXPECT_EQ(ZelDelayed::Scenario()->CallCount(), 0);
}

// Calls are reused once nobody holds them; a handle kept past its call's firing still names that
// call, so killing it cannot cancel the later call.
TEST_F(ZelDelayedTest, AKeptHandleOfAFiredCallNeverReachesALaterCall) {
    std::shared_ptr<DelayedCall<>> kept = ZelDelayed::Call(0.0f, Note("first"));
    RunFrames(1);
    std::shared_ptr<DelayedCall<>> later = ZelDelayed::Call(0.2f, Note("later"));
    EXPECT_NE(later, kept);
    kept->Kill();
    RunFrames(3);
    EXPECT_EQ(fired, (std::vector<std::string>{"first@1", "later@3"}));
}

TEST_F(ZelDelayedTest, ArgumentsAreStoredAndPassed) {
    std::vector<std::string> seen;
    ZelDelayed::Call(0.0f, [&](int a) { seen.push_back(std::to_string(a)); }, 1);
    ZelDelayed::Call(0.0f, [&](int a, std::string b) { seen.push_back(std::to_string(a) + b); }, 2, std::string("b"));
    ZelDelayed::Call(0.0f, [&](int a, int b, int c) { seen.push_back(std::to_string(a + b + c)); }, 1, 1, 1);
    ZelDelayed::Call(0.0f, [&](char a, char b, char c, char d) { seen.push_back({a, b, c, d}); }, 'a', 'b', 'c', 'd');
    RunFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"abcd", "3", "2b", "1"}));
}

TEST_F(ZelDelayedTest, DelaysRunInScaledTime) {
    world.GetTime().SetTimeScale(0.0f);
    ZelDelayed::Call(0.05f, Note("held"));
    RunFrames(5);
    EXPECT_TRUE(fired.empty()) << "a time scale of 0 holds delayed calls";
    world.GetTime().SetTimeScale(0.5f);
    RunFrames(2);  // 0.05 of scaled time per frame
    EXPECT_EQ(fired, (std::vector<std::string>{"held@6"}));
}

TEST_F(ZelDelayedTest, MissingCallbackIsRefusedAtScheduling) {
    EXPECT_EQ(ZelDelayed::Call(0.1f, std::function<void()>()), nullptr);
    EXPECT_EQ(ZelDelayed::Call(0.1f, std::function<void(int)>(), 3), nullptr);
    EXPECT_TRUE(Logged("A delayed call needs a callback; it was not scheduled."));
    EXPECT_EQ(ZelDelayed::Scenario()->CallCount(), 0);
    RunFrames(3);
}

TEST_F(ZelDelayedTest, ACallbackThatThrowsLeavesTheCallsUnlocked) {
    ZelDelayed::Call(0.0f, [this] {
        ZelDelayed::Call(0.0f, Note("scheduled-before-the-failure"));
        throw std::runtime_error("callback failed");
    });
    EXPECT_THROW(RunFrames(1), std::runtime_error);
    EXPECT_FALSE(ZelDelayed::Scenario()->IsLocked());
    RunFrames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"scheduled-before-the-failure@2"}));
}

TEST_F(ZelDelayedTest, ScenarioIsOneAndSitsInTheRootAtPriorityMinusOne) {
    std::vector<std::string> calls;
    ZelEngine::Add(std::make_shared<RecordingSystem>(calls, "zero"), 0);
    ZelEngine::Add(std::make_shared<RecordingSystem>(calls, "minus-two"), -2);
    auto scenario = ZelDelayed::Scenario();
    EXPECT_EQ(scenario, ZelDelayed::Scenario());
    EXPECT_EQ(scenario->Name(), "Delayed Call Scenario");
    EXPECT_EQ(ZelEngine::Get<ZelDelayedCallScenario>(), scenario);
    ZelDelayed::Call(0.0f, [&] { calls.push_back("delayed"); });
    calls.clear();
    ZelEngine::Execute();
    EXPECT_EQ(calls, (std::vector<std::string>{"zero:Execute", "delayed", "minus-two:Execute"}));
}

TEST_F(ZelDelayedTest, CallsScheduledBeforeTheScenarioJoinsALockedRootAreKept) {
    auto scenario = ZelDelayed::Scenario();
    ZelEngine::Remove(scenario);
    ZelEngine::Scenario()->Lock();
    ZelEngine::Add(scenario, -1);  // joins at the root's Unlock, as a first use from a locked root does
    ZelDelayed::Call(0.0f, Note("early"));
    ZelEngine::Scenario()->Unlock();
    ASSERT_EQ(ZelEngine::Get<ZelDelayedCallScenario>(), scenario);
    RunFrames(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"early@1"}));
}

TEST_F(ZelDelayedTest, LeavingTheEngineDropsEveryCall) {
    auto scenario = ZelDelayed::Scenario();
    ZelDelayed::Call(0.0f, Note("dropped"));
    ZelEngine::Remove(scenario);
    EXPECT_EQ(scenario->CallCount(), 0);
    ZelEngine::Add(scenario, -1);
    RunFrames(2);
    EXPECT_TRUE(fired.empty());
}

// Counts down twice as fast: the scenario advances a call through its (overridable) Update.
class DoubleSpeedCall : public DelayedCall<> {
public:
    bool Update(float aDeltaTime) override { return DelayedCall<>::Update(2.0f * aDeltaTime); }
};

TEST_F(ZelDelayedTest, ACallsOwnUpdateDecidesWhenItFires) {
    auto call = std::make_shared<DoubleSpeedCall>();
    call->SetProcess(Note("fast"));
    call->delay = 0.35f;
    ZelDelayed::Scenario()->Add(call);
    RunFrames(3);
    EXPECT_EQ(fired, (std::vector<std::string>{"fast@2"}));
}

TEST_F(ZelDelayedTest, PendingCallsSurviveUntilAppliedAndClearDropsOnlyScheduledOnes) {
    auto scenario = ZelDelayed::Scenario();
    auto call = std::make_shared<DelayedCall<>>();
    call->SetProcess(Note("queued"));
    scenario->Lock();
    scenario->Add(call);
    scenario->Clear();
    EXPECT_EQ(scenario->CallCount(), 0);
    scenario->Unlock();
    EXPECT_EQ(scenario->CallCount(), 1) << "Clear leaves queued additions";
    RunFrames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"queued@1"}));
}

} // namespace
} // namespace ZelkitTests
