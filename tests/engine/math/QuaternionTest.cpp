/*
 * Pins the conventions the maths types must keep: Euler angles in degrees that read back from 0 up
 * to 360, rotation about z, then x, then y, left-handed axes, and the depth range of a projection.
 * Rotations are mostly compared by the angle between them, because two different Euler triples can
 * make the same rotation. Points and directions are compared axis by axis within a tolerance. The
 * last test covers the scalar helpers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

using namespace Engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float aTolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, aTolerance);
    EXPECT_NEAR(a.y, b.y, aTolerance);
    EXPECT_NEAR(a.z, b.z, aTolerance);
}

TEST(QuaternionTest, EulerRoundTripsIntoZeroTo360) {
    const Vector3 cases[] = {
        {0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {350, 10, 200}, {-30, -45, -60},
        {80, 170, 5}, {45, 300, 359}, {0, 0, -180}, {-90, 0, 0}, {0, 720, 0},
    };
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.EulerAngles();
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            // -0.0f >= 0.0f holds, so the check above lets a negative zero pass and the sign bit
            // has to be tested as well.
            EXPECT_FALSE(std::signbit(a)) << "-0 would read as \"-0\"";
            EXPECT_LT(a, 360.0f);
        }
        // The angles may differ as a triple; the rotation they make must not.
        EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(back)), 0.05f) << e.x << " " << e.y << " " << e.z;
    }
    // -30 comes back as -30 + 360 = 330.
    ExpectNear(Quaternion::Euler(-30, 0, 0).EulerAngles(), {330, 0, 0});
    ExpectNear(Quaternion::Euler(10, 20, 30).EulerAngles(), {10, 20, 30});
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    Quaternion q = Quaternion::Euler(90, 90, 0);
    // Pitching forward by 90 first points forward down; the yaw then leaves it down.
    ExpectNear(q * Vector3::Forward(), {0, -1, 0});
    Quaternion yaw = Quaternion::Euler(0, 90, 0);
    ExpectNear(yaw * Vector3::Forward(), {1, 0, 0});  // left-handed: +z turns to +x
    Quaternion roll = Quaternion::Euler(0, 0, 90);
    ExpectNear(roll * Vector3::Right(), {0, 1, 0});
    Quaternion composite = Quaternion::Euler(20, 40, 60);
    // The rightmost factor acts on a vector first, so this product rolls about z, then pitches
    // about x, then yaws about y.
    Quaternion manual = Quaternion::Euler(0, 40, 0) * Quaternion::Euler(20, 0, 0) * Quaternion::Euler(0, 0, 60);
    EXPECT_LT(Quaternion::Angle(composite, manual), 1e-3f);
}

TEST(QuaternionTest, GimbalLockStillRoundTrips) {
    // With x at 90, yaw and roll turn about the same axis, so y and z can't be told apart. The
    // test compares rotations, not the triple, and allows a wider tolerance.
    Quaternion q = Quaternion::Euler(90, 30, 20);
    EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(q.EulerAngles())), 0.1f);
}

TEST(QuaternionTest, SlerpClampedAndUnclamped) {
    Quaternion a = Quaternion::Identity();
    Quaternion b = Quaternion::Euler(0, 90, 0);
    struct Case {
        float t;
        float clampedYaw;
        float unclampedYaw;
    };
    // The yaw is 90 * t. At t = 1.5 the clamped form stops at 90 and the other goes on to 135; at
    // t = -0.5 the yaw is -45, which reads back as 315.
    const Case cases[] = {{0.0f, 0, 0}, {0.5f, 45, 45}, {1.0f, 90, 90}, {1.5f, 90, 135}, {-0.5f, 0, 315}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Quaternion::Slerp(a, b, c.t).EulerAngles().y, c.clampedYaw, 1e-2f) << c.t;
        EXPECT_NEAR(Quaternion::SlerpUnclamped(a, b, c.t).EulerAngles().y, c.unclampedYaw, 1e-2f) << c.t;
    }
}

TEST(QuaternionTest, LookRotationFacesForwardWithUp) {
    Quaternion q = Quaternion::LookRotation({1, 0, 1}, Vector3::Up());
    ExpectNear(q * Vector3::Forward(), Vector3(1, 0, 1).Normalized());
    ExpectNear(q * Vector3::Up(), Vector3::Up());
    // Here forward is parallel to the up hint, so the hint can't fix the roll; just the forward
    // direction is checked.
    Quaternion down = Quaternion::LookRotation({0, -1, 0}, Vector3::Up());
    ExpectNear(down * Vector3::Forward(), {0, -1, 0});
}

TEST(MatrixTest, TrsInverseAndPerspective) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Vector3 p{0.5f, -1.0f, 2.0f};
    ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint(p)), p, 1e-4f);
    Matrix4x4 proj = Matrix4x4::Perspective(60.0f, 1.0f, 1.0f, 100.0f);
    // The near plane, 1 ahead along +z, maps to depth -1 and the far plane at 100 to +1.
    EXPECT_NEAR(proj.MultiplyPointProjective({0, 0, 1}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(proj.MultiplyPointProjective({0, 0, 100}).z, 1.0f, 1e-4f);
    // A point at the top edge of the field of view maps to the top of clip space.
    float top = std::tan(30.0f * Mathf::Deg2Rad) * 10.0f;
    EXPECT_NEAR(proj.MultiplyPointProjective({0, top, 10}).y, 1.0f, 1e-4f);
}

TEST(MathfTest, EngineConventions) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    // Halves go to the even neighbour: 1.5 and 2.5 both give 2, and -0.5 gives 0.
    const std::pair<float, int> halves[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.6f, 3}};
    for (auto [v, r] : halves) EXPECT_EQ(Mathf::RoundToInt(v), r) << v;
    // The short way from 350 to 10 passes through 360, so it is +20 and not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 360.0f), 359.0f);
}

} // namespace
