#include <gtest/gtest.h>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

using namespace Engine;

TEST(AnimationCurveTest, EvaluatesClampsAndDefaultsToZero) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
    const std::pair<float, float> cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.5f}, {0.5f, 1.0f}, {1.0f, 2.0f}, {3.0f, 2.0f}};
    for (auto [t, v] : cases) EXPECT_NEAR(line.Evaluate(t), v, 1e-5f) << t;
    AnimationCurve flat({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-5f);  // smooth step through the middle
    EXPECT_LT(flat.Evaluate(0.1f), 0.1f);           // eases in
}

TEST(ColorTest, EightBitConversionClampsAndRounds) {
    EXPECT_EQ(Color32::From({1.0f, 0.5f, 0.0f, 2.0f}), (Color32{255, 128, 0, 255}));
    EXPECT_EQ(Color32::From({-1.0f, 0.0f, 0.0f, 0.0f}).r, 0);
    Color back = Color32{51, 102, 153, 204}.ToColor();
    EXPECT_NEAR(back.g, 0.4f, 1e-6f);
}
