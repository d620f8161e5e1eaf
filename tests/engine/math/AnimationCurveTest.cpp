/*
 * Checks the edges of the engine's float maths: curves evaluated outside their keys, colours
 * beyond the 0 to 1 range, and conversions to int of values an int cannot hold. NaN gets special
 * attention, because it fails every ordered comparison and can slip past a plain clamp.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

using namespace Engine;

TEST(AnimationCurveTest, EvaluatesClampsAndDefaultsToZero) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
    const std::pair<float, float> cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.5f}, {0.5f, 1.0f}, {1.0f, 2.0f}, {3.0f, 2.0f}};
    for (auto [t, v] : cases) EXPECT_NEAR(line.Evaluate(t), v, 1e-5f) << t;
    AnimationCurve flat({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    // Smooth step is 3t² - 2t³, so 0.5 gives 0.5 and 0.1 gives about 0.028.
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-5f);  // smooth step through the middle
    EXPECT_LT(flat.Evaluate(0.1f), 0.1f);           // eases in
}

TEST(AnimationCurveTest, ANaNTimeEvaluatesToTheFirstKey) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(AnimationCurve().Evaluate(nan), 0.0f);
    // The first key sits at time 1 with value 3.
    EXPECT_EQ(AnimationCurve::Linear(1.0f, 3.0f, 2.0f, 5.0f).Evaluate(nan), 3.0f);
    AnimationCurve three({{0.0f, 4.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}, {2.0f, 7.0f, 0.0f, 0.0f}});
    EXPECT_EQ(three.Evaluate(nan), 4.0f);
}

TEST(ColorTest, ANaNChannelConvertsToZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Color32::From({nan, 1.0f, nan, nan}), (Color32{0, 255, 0, 0}));
}

TEST(MathfTest, FloatToIntConversionsAreDefinedForEveryInput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        int rounded;
    };
    // Converting NaN or an out-of-range float to int is undefined in C++, hence the fixed results:
    // 0 for NaN, the nearest int limit for the rest. Note that 2.5 rounds to 2, not 3.
    for (Case c : {Case{nan, 0}, Case{inf, std::numeric_limits<int>::max()}, Case{-inf, std::numeric_limits<int>::min()},
                   Case{3e9f, std::numeric_limits<int>::max()}, Case{-3e9f, std::numeric_limits<int>::min()},
                   Case{-2147483648.0f, std::numeric_limits<int>::min()}, Case{2.5f, 2}, Case{-7.6f, -8}}) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.rounded) << c.value;
        EXPECT_EQ(Mathf::FloorToInt(c.value), std::isnan(c.value) ? 0 : Mathf::SaturatedInt(std::floor(c.value))) << c.value;
    }
    EXPECT_EQ(Mathf::CeilToInt(nan), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.2f), 2);
}

TEST(ColorTest, EightBitConversionClampsAndRounds) {
    // 0.5 * 255 is 127.5 and rounds up to 128; 2.0 is clamped to 255.
    EXPECT_EQ(Color32::From({1.0f, 0.5f, 0.0f, 2.0f}), (Color32{255, 128, 0, 255}));
    EXPECT_EQ(Color32::From({-1.0f, 0.0f, 0.0f, 0.0f}).r, 0);
    Color back = Color32{51, 102, 153, 204}.ToColor();
    // 102 / 255 = 0.4.
    EXPECT_NEAR(back.g, 0.4f, 1e-6f);
}
