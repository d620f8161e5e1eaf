/*
 * Checks the clock both through a World, by counting OnFixedUpdate calls, and on a bare Time
 * driven by BeginFrame and ConsumeFixedStep. Scaled time decides how many fixed steps run, while
 * real time follows the seconds passed in.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace Engine;

namespace {

class FixedCounter : public Behaviour {
public:
    int steps = 0;
    void OnFixedUpdate() override { ++steps; }
};

TEST(TimeTest, FixedStepsFollowScaledTime) {
    struct Case {
        float timeScale;
        int frames;
        int expectedSteps;
    };
    // Sixty frames of 1/60 are one real second, worth 60 fixed steps at scale 1, 30 at half speed
    // and none when time stands still.
    const Case cases[] = {{1.0f, 60, 60}, {0.5f, 60, 30}, {2.0f, 60, 120}, {0.0f, 60, 0}};
    for (const Case& c : cases) {
        World world;
        world.MakeCurrent();
        world.GetTime().SetTimeScale(c.timeScale);
        auto* counter = world.CreateGameObject("C").AddComponent<FixedCounter>();
        for (int i = 0; i < c.frames; ++i) world.Frame(1.0 / 60.0);
        EXPECT_NEAR(counter->steps, c.expectedSteps, 1) << "scale " << c.timeScale;
        EXPECT_NEAR(world.GetTime().TimeSinceStart(), c.timeScale * c.frames / 60.0, 1e-4);
        EXPECT_NEAR(world.GetTime().RealtimeSinceStart(), c.frames / 60.0, 1e-4);
    }
}

TEST(TimeTest, LongFrameIsClamped) {
    Time time;
    time.SetTimeScale(2.0f);
    time.BeginFrame(5.0);
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), Time::kDefaultMaximumDelta);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 2.0f * Time::kDefaultMaximumDelta);
    EXPECT_NEAR(time.TimeSinceStart(), 2.0 * Time::kDefaultMaximumDelta, 1e-6);
    EXPECT_NEAR(time.RealtimeSinceStart(), 5.0, 1e-9) << "the real clock is not clamped";
    int steps = 0;
    while (time.ConsumeFixedStep()) ++steps;
    // The delta is clamped before it is scaled. At 60 steps a second, the unclamped 10 seconds of
    // scaled time would have given about 600 steps.
    EXPECT_EQ(steps, 40);
}

TEST(TimeTest, DeltaTimeInsideAFixedStepIsTheStep) {
    Time time;
    time.BeginFrame(0.1);
    // The flag only switches what DeltaTime reports; clearing it brings back the frame's own 0.1.
    time.SetInFixedStep(true);
    EXPECT_FLOAT_EQ(time.DeltaTime(), time.FixedDeltaTime());
    time.SetInFixedStep(false);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0.1f);
}

TEST(TimeTest, NegativeTimeScaleIsTakenAsZero) {
    Time time;
    time.SetTimeScale(-1.0f);
    EXPECT_EQ(time.TimeScale(), 0.0f);
}

} // namespace
