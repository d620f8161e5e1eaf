/*
 * Checks scalar and vector math helpers: tolerant comparison, range tests, interpolation,
 * distances and fitting a size into a box. Many cases sit on a boundary, since that is where the
 * helpers differ: Equal includes its tolerance, InRange excludes both bounds, and Lerp and Remap
 * go beyond their ends unless the clamped form is used. Results that floats hold exactly are often
 * compared with EXPECT_EQ, others with a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/utils/ZelMath.h"

namespace Zelkit::Utils {
namespace {

constexpr float kTolerance = 1e-5f;

TEST(ZelMathTest, EqualUsesAnInclusiveTolerance) {
    EXPECT_TRUE(ZelMath::Equal(1.0f, 1.000009f));
    EXPECT_FALSE(ZelMath::Equal(1.0f, 1.0001f));
    // The difference is exactly 0.5, which a float represents without error, so this case proves
    // that the tolerance itself still counts as equal.
    EXPECT_TRUE(ZelMath::Equal(1.0f, 1.5f, 0.5f));
    EXPECT_TRUE(ZelMath::Equal(Engine::Vector2(1.0f, 2.0f), Engine::Vector2(1.000005f, 1.999995f)));
    EXPECT_FALSE(ZelMath::Equal(Engine::Vector2(1.0f, 2.0f), Engine::Vector2(1.0f, 2.001f)));
    EXPECT_TRUE(ZelMath::Equal(Engine::Vector3(1.0f, 2.0f, 3.0f), Engine::Vector3(1.0f, 2.0f, 3.000001f)));
    EXPECT_FALSE(ZelMath::Equal(Engine::Vector3(1.0f, 2.0f, 3.0f), Engine::Vector3(1.0f, 2.0f, 3.01f)));
}

TEST(ZelMathTest, RangeTests) {
    EXPECT_TRUE(ZelMath::InRange(0.5f, 0.0f, 1.0f));
    EXPECT_FALSE(ZelMath::InRange(0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(ZelMath::InRange(1.0f, 0.0f, 1.0f));
    EXPECT_EQ(ZelMath::Closest(4.0f, 0.0f, 10.0f), 0.0f);
    // 5 is equally far from 0 and 10; a tie goes to the second candidate.
    EXPECT_EQ(ZelMath::Closest(5.0f, 0.0f, 10.0f), 10.0f);
    EXPECT_EQ(ZelMath::Limit(7.0f, 5.0f), 5.0f);
    EXPECT_EQ(ZelMath::Limit(-7.0f, 5.0f), -5.0f);
    EXPECT_EQ(ZelMath::Limit(3.0f, 5.0f), 3.0f);
}

TEST(ZelMathTest, TrimToRangeTestsTheUpperBoundFirst) {
    struct Case {
        float value;
        float lower;
        float upper;
        float expected;
    };
    // The last four cases pass the bounds reversed, which makes the order of tests visible. With
    // lower 10 and upper 0, the value 5 is above the upper bound and gives 0. The value 0 is not
    // above it, so the lower test applies and gives 10.
    const Case cases[] = {
        {5.0f, 0.0f, 10.0f, 5.0f},   {-1.0f, 0.0f, 10.0f, 0.0f}, {11.0f, 0.0f, 10.0f, 10.0f},
        {15.0f, 10.0f, 0.0f, 0.0f},  {5.0f, 10.0f, 0.0f, 0.0f},  {0.0f, 10.0f, 0.0f, 10.0f},
        {-5.0f, 10.0f, 0.0f, 10.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZelMath::TrimToRange(c.value, c.lower, c.upper), c.expected)
            << c.value << " in [" << c.lower << ", " << c.upper << "]";
    }
}

TEST(ZelMathTest, InterpolationsAreUnclampedUnlessNamedClamped) {
    struct Case {
        float lower;
        float upper;
        float coef;
        float lerp;
        float clamped;
    };
    const Case cases[] = {
        {10.0f, 20.0f, 0.25f, 12.5f, 12.5f},
        {10.0f, 20.0f, 1.5f, 25.0f, 20.0f},
        {10.0f, 20.0f, -1.0f, 0.0f, 10.0f},
        {-4.0f, 4.0f, 0.5f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ZelMath::Lerp(c.lower, c.upper, c.coef), c.lerp, kTolerance);
        EXPECT_NEAR(ZelMath::LerpClamped(c.lower, c.upper, c.coef), c.clamped, kTolerance);
        // LerpInv must recover the coefficient from the unclamped result, outside 0 to 1 as well:
        // (25 - 10) / (20 - 10) = 1.5.
        EXPECT_NEAR(ZelMath::LerpInv(c.lower, c.upper, c.lerp), c.coef, kTolerance);
    }
    const Engine::Vector2 point = ZelMath::Lerp(Engine::Vector2(0.0f, 10.0f), Engine::Vector2(10.0f, 20.0f), 2.0f);
    EXPECT_EQ(point, Engine::Vector2(20.0f, 30.0f));
}

TEST(ZelMathTest, RemapIsUnclamped) {
    EXPECT_FLOAT_EQ(ZelMath::Remap(0.25f, 0.0f, 1.0f, 10.0f, 20.0f), 12.5f);
    EXPECT_FLOAT_EQ(ZelMath::Remap(2.0f, 0.0f, 1.0f, 10.0f, 20.0f), 30.0f);
    // A source range may run downwards: (50 - 100) / (0 - 100) = 0.5.
    EXPECT_FLOAT_EQ(ZelMath::Remap(50.0f, 100.0f, 0.0f, 0.0f, 1.0f), 0.5f);
    // Here the target range runs downwards: -2 is halfway from -4 to 0, and halfway from 1 to -1
    // is 0.
    EXPECT_FLOAT_EQ(ZelMath::Remap(-2.0f, -4.0f, 0.0f, 1.0f, -1.0f), 0.0f);
}

TEST(ZelMathTest, DistancesAndExtremes) {
    EXPECT_FLOAT_EQ(ZelMath::Distance(3.0f, -4.0f), 5.0f);
    EXPECT_FLOAT_EQ(ZelMath::Distance(Engine::Vector2(-6.0f, 8.0f)), 10.0f);
    EXPECT_FLOAT_EQ(ZelMath::Distance(Engine::Vector2(1.0f, 1.0f), Engine::Vector2(4.0f, 5.0f)), 5.0f);
    EXPECT_EQ(ZelMath::Max(2.5f, -1.0f), 2.5f);
    EXPECT_EQ(ZelMath::Min(2.5f, -1.0f), -1.0f);
    EXPECT_EQ(ZelMath::Max(3, 7), 7);
    EXPECT_EQ(ZelMath::Min(3, 7), 3);
}

TEST(ZelMathTest, ResizeFitsWithinTheMaximumKeepingProportions) {
    struct Case {
        float width;
        float height;
        Engine::Vector2 expected;
    };
    // Into at most 100 x 100.
    const Case cases[] = {
        {80.0f, 60.0f, {80.0f, 60.0f}},
        {100.0f, 100.0f, {100.0f, 100.0f}},
        {200.0f, 50.0f, {100.0f, 25.0f}},
        {50.0f, 200.0f, {25.0f, 100.0f}},
        {400.0f, 200.0f, {100.0f, 50.0f}},
        // Fitting the width alone would leave these taller than the maximum.
        {100.0f, 200.0f, {50.0f, 100.0f}},
        {200.0f, 1000.0f, {20.0f, 100.0f}},
    };
    for (const Case& c : cases) {
        // The size is multiplied by the smaller of the two fitting ratios, and never enlarged. For
        // 200 x 1000 the ratios are 0.5 and 0.1, so 0.1 gives 20 x 100, while 80 x 60 already fits
        // and stays as it is.
        const Engine::Vector2 size = ZelMath::Resize(c.width, c.height, 100.0f, 100.0f);
        EXPECT_TRUE(ZelMath::Equal(size, c.expected, kTolerance))
            << c.width << " x " << c.height << " gave " << size.x << " x " << size.y;
    }
}

} // namespace
} // namespace Zelkit::Utils
