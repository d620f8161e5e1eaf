/*
 * Drives coroutine routines by stepping a World frame by frame and looks at what they wrote
 * through references to the tests' locals. StartRoutine runs a routine at once up to its first
 * wait, and later frames resume it. Stopping, deactivating or destroying the host keeps it from
 * being resumed. Because routines hold references, those locals must outlive every frame that can
 * still resume them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"

using namespace Engine;

namespace {

class Host : public Behaviour {};

// The wait comes after the record, so a routine of 3 steps writes in frames 0, 1 and 2 and needs a
// further frame to leave the loop and end.
Routine Counter(std::vector<long long>& aFrames, int aSteps) {
    for (int i = 0; i < aSteps; ++i) {
        aFrames.push_back(Time::Current().FrameCount());
        co_await NextFrame{};
    }
}

Routine WaitScaled(bool& aDone, float aSeconds) {
    co_await WaitForSeconds{aSeconds};
    aDone = true;
}

Routine WaitReal(bool& aDone, float aSeconds) {
    co_await WaitForSecondsRealtime{aSeconds};
    aDone = true;
}

class RoutineTest : public ::testing::Test {
protected:
    Host& MakeHost() { return *world.CreateGameObject("Host").AddComponent<Host>(); }
    // Frames until the flag is set, at 60 frames per second of real time.
    int FramesUntil(const bool& aFlag, int aLimit = 1000) {
        // Counts from 1, so a flag set by the first frame gives 1; -1 means the limit ran out.
        for (int i = 1; i <= aLimit; ++i) {
            world.Frame(1.0 / 60.0);
            if (aFlag) return i;
        }
        return -1;
    }
    World world;
};

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOncePerFrame) {
    Host& host = MakeHost();
    std::vector<long long> frames;
    host.StartRoutine(Counter(frames, 3));
    EXPECT_EQ(frames, std::vector<long long>({0}));
    world.Frame(1.0 / 60.0);
    world.Frame(1.0 / 60.0);
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(frames, std::vector<long long>({0, 1, 2}));
    // The third frame added no entry but let the routine pass its last wait, so it no longer
    // counts as running.
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, TimeScaleStretchesScaledWaitsOnly) {
    struct Case {
        float timeScale;
        bool realtime;
        int expectedFrames;
    };
    // Half a second is 30 frames at 60 per second. Scale 0.5 stretches the scaled wait to 60
    // frames and scale 2 cuts it to 15, while the real-time wait stays at 30 even at scale 0.
    const Case cases[] = {
        {1.0f, false, 30}, {0.5f, false, 60}, {2.0f, false, 15},
        {0.5f, true, 30},  {0.0f, true, 30},
    };
    for (const Case& c : cases) {
        World w;
        w.MakeCurrent();
        w.GetTime().SetTimeScale(c.timeScale);
        Host& host = *w.CreateGameObject("Host").AddComponent<Host>();
        bool done = false;
        host.StartRoutine(c.realtime ? WaitReal(done, 0.5f) : WaitScaled(done, 0.5f));
        int frames = -1;
        // The limit of 200 is far above the longest expected wait; a routine that never ends
        // leaves -1, which fails the comparison below.
        for (int i = 1; i <= 200 && frames < 0; ++i) {
            w.Frame(1.0 / 60.0);
            if (done) frames = i;
        }
        // One frame of tolerance, because summed steps of 1/60 may land just before or just after
        // the half second.
        EXPECT_NEAR(frames, c.expectedFrames, 1) << "scale " << c.timeScale << " realtime " << c.realtime;
    }
    // The worlds of the loop made themselves current and are gone by now, so the fixture's world
    // takes over again.
    world.MakeCurrent();
}

TEST_F(RoutineTest, ZeroTimeScaleHoldsScaledWaits) {
    world.GetTime().SetTimeScale(0.0f);
    bool done = false;
    MakeHost().StartRoutine(WaitScaled(done, 0.1f));
    EXPECT_EQ(FramesUntil(done, 100), -1);
}

TEST_F(RoutineTest, StopAllLeavesInvocationsAndDestructionEndsBoth) {
    Host& host = MakeHost();
    std::vector<long long> frames;
    int invoked = 0;
    host.StartRoutine(Counter(frames, 100));
    host.Invoke("Tick", [&] { ++invoked; }, 0.1f);
    host.StopAllRoutines();
    world.Frame(1.0 / 60.0);
    // The one entry is from the step StartRoutine ran itself; the frame after the stop added none.
    EXPECT_EQ(frames.size(), 1u);
    for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60.0);
    // The delay of 0.1 seconds is 6 frames, well inside the 11 that have passed, and the
    // invocation fires once without repeating.
    EXPECT_EQ(invoked, 1) << "StopAllRoutines leaves delayed invocations";

    host.StartRoutine(Counter(frames, 100));
    host.Invoke("Tick", [&] { ++invoked; }, 0.1f);
    world.Destroy(&host.GetGameObject());
    for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60.0);
    // Still 1 from the first half: the second invocation was pending when its object was
    // destroyed.
    EXPECT_EQ(invoked, 1);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, CancelInvokeByName) {
    Host& host = MakeHost();
    int a = 0;
    int b = 0;
    host.Invoke("A", [&] { ++a; }, 0.05f);
    host.Invoke("B", [&] { ++b; }, 0.05f);
    EXPECT_TRUE(host.IsInvoking("A"));
    host.CancelInvoke("A");
    EXPECT_FALSE(host.IsInvoking("A"));
    for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60.0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST_F(RoutineTest, DeactivationStopsRoutines) {
    Host& host = MakeHost();
    std::vector<long long> frames;
    host.StartRoutine(Counter(frames, 100));
    host.GetGameObject().SetActive(false);
    // Activating the object again does not revive the routine, so only its first step is ever
    // recorded.
    host.GetGameObject().SetActive(true);
    for (int i = 0; i < 5; ++i) world.Frame(1.0 / 60.0);
    EXPECT_EQ(frames.size(), 1u);
}

TEST_F(RoutineTest, InactiveObjectStartsNoRoutine) {
    Host& host = MakeHost();
    host.GetGameObject().SetActive(false);
    std::vector<long long> frames;
    // An inactive host refuses the routine with id 0. Counter has been called here, yet the list
    // stays empty, so making a routine runs none of its body.
    EXPECT_EQ(host.StartRoutine(Counter(frames, 100)), 0);
    host.GetGameObject().SetActive(true);
    for (int i = 0; i < 3; ++i) world.Frame(1.0 / 60.0);
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

Routine Child(std::vector<int>& aLog) {
    aLog.push_back(1);
    co_await NextFrame{};
    aLog.push_back(2);
}

Routine Parent(std::vector<int>& aLog) {
    aLog.push_back(0);
    // The child runs at once up to its own wait, which is why 0 and 1 are both logged before any
    // frame.
    co_await Child(aLog);
    aLog.push_back(3);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineWaitsForItsEnd) {
    std::vector<int> log;
    MakeHost().StartRoutine(Parent(log));
    EXPECT_EQ(log, std::vector<int>({0, 1}));
    world.Frame(1.0 / 60.0);
    // The child's end and the parent's next step fall in the same frame; no extra frame passes
    // between 2 and 3.
    EXPECT_EQ(log, std::vector<int>({0, 1, 2, 3}));
}

Routine StopsItself(Behaviour& aHost, int& aSteps) {
    ++aSteps;
    co_await NextFrame{};
    ++aSteps;
    // The routine is stopped while it is running, so it carries on to its next wait and is then
    // not resumed: steps ends at 2, not 3.
    aHost.StopAllRoutines();
    co_await NextFrame{};
    ++aSteps;
}

TEST_F(RoutineTest, RoutineMayStopItself) {
    Host& host = MakeHost();
    int steps = 0;
    host.StartRoutine(StopsItself(host, steps));
    for (int i = 0; i < 5; ++i) world.Frame(1.0 / 60.0);
    EXPECT_EQ(steps, 2);
}

} // namespace
