/*
 * Checks angle helpers that work partly in degrees and partly in radians, mostly around the point
 * where a full turn wraps. Differences, areas and interpolation are expected to follow the shorter
 * arc, so many cases sit on both sides of 0 or 180 degrees. Directions are measured from positive
 * x towards positive y, and rotation turns the same way.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "framework/utils/ZelAngle.h"

namespace Zelkit::Utils {
namespace {

constexpr float kTolerance = 1e-4f;
constexpr float kPi = Engine::Mathf::PI;

TEST(ZelAngleTest, NormalizeWrapsIntoHalfTurns) {
    struct Case {
        float value;
        float expected;
    };
    // Whole turns are removed until the angle lies within -180 to 180: 270 - 360 = -90. A half
    // turn keeps the sign of its input, so 540 gives 180 but -540 gives -180.
    const Case cases[] = {
        {0.0f, 0.0f},     {90.0f, 90.0f},    {270.0f, -90.0f}, {-270.0f, 90.0f},
        {540.0f, 180.0f}, {-540.0f, -180.0f}, {720.0f, 0.0f},  {190.0f, -170.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(ZelAngle::Normalize(c.value), c.expected, kTolerance) << c.value;
}

TEST(ZelAngleTest, DifferenceIsTheShortSignedArcInRadians) {
    EXPECT_NEAR(ZelAngle::Difference(0.5f, 0.25f), 0.25f, kTolerance);
    // The plain subtraction gives 0.2 - 2 pi; adding a full turn leaves the short arc of 0.2. The
    // sign is that of first minus second, so swapping the arguments below flips it.
    EXPECT_NEAR(ZelAngle::Difference(0.1f, 2.0f * kPi - 0.1f), 0.2f, kTolerance);
    EXPECT_NEAR(ZelAngle::Difference(2.0f * kPi - 0.1f, 0.1f), -0.2f, kTolerance);
}

// The angles are in degrees; they are turned into radians before taking the difference.
TEST(ZelAngleTest, AreaComparesDegreesAcrossTheWrap) {
    struct Case {
        float angle;
        float target;
        float area;
        bool inside;
    };
    // 350 and 10 are 20 degrees apart through zero, so an area of 25 contains them. The area is a
    // limit to either side of the target, and a distance equal to it, as in the last case, counts
    // as inside.
    const Case cases[] = {
        {10.0f, 0.0f, 15.0f, true},   {350.0f, 10.0f, 25.0f, true}, {-170.0f, 170.0f, 30.0f, true},
        {90.0f, 0.0f, 45.0f, false},  {180.0f, 0.0f, 179.0f, false}, {30.0f, 0.0f, 30.0f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZelAngle::Area(c.angle, c.target, c.area), c.inside) << c.angle << " vs " << c.target;
    }
}

TEST(ZelAngleTest, SmallHelpers) {
    EXPECT_NEAR(ZelAngle::InvertDeg(90.0f), 270.0f, kTolerance);
    EXPECT_NEAR(ZelAngle::InvertDeg(-90.0f), 90.0f, kTolerance);
    // Inverting adds a half turn and wraps the result to a non-negative angle: 450 + 180 = 630,
    // less 360 is 270.
    EXPECT_NEAR(ZelAngle::InvertDeg(450.0f), 270.0f, kTolerance);
    EXPECT_EQ(ZelAngle::AbsDeg(-30.0f), 330.0f);
    EXPECT_EQ(ZelAngle::AbsDeg(30.0f), 30.0f);
    EXPECT_EQ(ZelAngle::LimitDeg(100.0f, 45.0f), 45.0f);
    EXPECT_EQ(ZelAngle::LimitDeg(-100.0f, 45.0f), -45.0f);
    EXPECT_NEAR(ZelAngle::RadToDeg * ZelAngle::DegToRad, 1.0f, 1e-6f);
}

TEST(ZelAngleTest, LerpDegGoesTheShortWay) {
    struct Case {
        float lower;
        float upper;
        float coef;
        float expected;
    };
    // From 10 to 350 the short arc is -20, so a quarter of the way is 10 - 5 = 5. From 350 to 10
    // the midpoint is reached at 360, which must come back as 0.
    const Case cases[] = {
        {350.0f, 10.0f, 0.5f, 0.0f},   {10.0f, 350.0f, 0.5f, 0.0f}, {10.0f, 350.0f, 0.25f, 5.0f},
        {0.0f, 90.0f, 0.5f, 45.0f},    {170.0f, -170.0f, 0.5f, 180.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ZelAngle::LerpDeg(c.lower, c.upper, c.coef), c.expected, kTolerance)
            << c.lower << " -> " << c.upper << " at " << c.coef;
    }
}

TEST(ZelAngleTest, BetweenMeasuresFromPositiveXTowardsPositiveY) {
    EXPECT_NEAR(ZelAngle::BetweenDeg(Engine::Vector2(0.0f, 1.0f)), 90.0f, kTolerance);
    EXPECT_NEAR(ZelAngle::BetweenDeg(Engine::Vector2(-1.0f, 0.0f)), 180.0f, kTolerance);
    EXPECT_NEAR(ZelAngle::BetweenDeg(0.0f, -2.0f), -90.0f, kTolerance);
    // With two points the angle is that of the step from the first to the second, here (1, 1).
    EXPECT_NEAR(ZelAngle::BetweenDeg(Engine::Vector2(1.0f, 1.0f), Engine::Vector2(2.0f, 2.0f)), 45.0f, kTolerance);
    EXPECT_NEAR(ZelAngle::BetweenRad(Engine::Vector2(2.0f, 2.0f), Engine::Vector2(1.0f, 2.0f)), kPi, kTolerance);
    EXPECT_NEAR(ZelAngle::BetweenRad(1.0f, 1.0f), kPi / 4.0f, kTolerance);
    EXPECT_NEAR(ZelAngle::BetweenRad(Engine::Vector2(0.0f, 3.0f)), kPi / 2.0f, kTolerance);
}

TEST(ZelAngleTest, RotateAroundTurnsCounterClockwise) {
    const Engine::Vector2 pivot(1.0f, 1.0f);
    struct Case {
        float degrees;
        Engine::Vector2 expected;
    };
    const Case cases[] = {
        {90.0f, {1.0f, 2.0f}}, {180.0f, {0.0f, 1.0f}}, {-90.0f, {1.0f, 0.0f}}, {360.0f, {2.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        // The point lies (1, 0) from the pivot; a quarter turn makes that (0, 1), which added to
        // the pivot gives (1, 2).
        const Engine::Vector2 turned = ZelAngle::RotateAroundDeg({2.0f, 1.0f}, pivot, c.degrees);
        EXPECT_NEAR(turned.x, c.expected.x, kTolerance) << c.degrees;
        EXPECT_NEAR(turned.y, c.expected.y, kTolerance) << c.degrees;
    }
    const Engine::Vector2 turned = ZelAngle::RotateAroundRad({2.0f, 1.0f}, pivot, kPi / 2.0f);
    EXPECT_NEAR(turned.x, 1.0f, kTolerance);
    EXPECT_NEAR(turned.y, 2.0f, kTolerance);
}

} // namespace
} // namespace Zelkit::Utils
