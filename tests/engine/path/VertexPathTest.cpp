/*
 * Checks VertexPath, which resamples a Bezier path into evenly spaced vertices and answers queries
 * by distance, by time and by closest point. Results are compared with shapes whose answers are
 * known, such as a line and a circle, or with a slow full scan where no formula exists. Later
 * tests cover the end-of-path rules, the frames made of tangent, normal and rotation, and input
 * without a usable length. Distances run from 0 to the path's length, and a closed path repeats
 * its first vertex at the end.
 */
#include "engine/path/VertexPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/math/Mathf.h"
#include "tests/engine/path/PathTestShapes.h"

namespace {

using Engine::BezierAnchor;
using Engine::BezierPath;
using Engine::ControlMode;
using Engine::EndOfPathInstruction;
using Engine::Quaternion;
using Engine::Vector3;
using Engine::VertexPath;
using PathTestShapes::OnCircle;

constexpr float kTwoPi = 2.0f * Engine::Mathf::PI;

void ExpectNear(Vector3 aActual, Vector3 aExpected, float aTolerance) {
    EXPECT_NEAR(aActual.x, aExpected.x, aTolerance);
    EXPECT_NEAR(aActual.y, aExpected.y, aTolerance);
    EXPECT_NEAR(aActual.z, aExpected.z, aTolerance);
}

// Distance of aDistance from aExpected along a closed path, so 0 and the full length count as equal.
float LoopError(float aDistance, float aExpected, float aLength) {
    // With a length of 62.8, a result of 62.7 for an expected 0 is 62.7 off one way round but 0.1
    // the other way. Both distances must lie within the length.
    float error = std::fabs(aDistance - aExpected);
    return std::min(error, aLength - error);
}

// ---- Straight line: everything is exact ----

TEST(VertexPath, StraightLineIsExactAndEvenlySpaced) {
    VertexPath path(PathTestShapes::Line({0, 0, 0}, {0, 0, 10}), 0.1f);
    EXPECT_NEAR(path.Length(), 10.0f, 1e-4f);
    // 10 / 0.1 makes 100 intervals, and the vertex at the far end is the 101st.
    EXPECT_EQ(path.VertexCount(), 101);
    for (int k = 0; k < path.VertexCount(); ++k) {
        ExpectNear(path.Vertices()[k], {0, 0, 0.1f * k}, 1e-4f);
        EXPECT_NEAR(path.Distances()[k], 0.1f * k, 1e-4f);
    }
    // 0.05, 3.33 and 9.99 fall between vertices, so they test the interpolation and not just the
    // stored points.
    for (float d : {0.0f, 0.05f, 3.33f, 9.99f, 10.0f})
        ExpectNear(path.GetPointAtDistance(d, EndOfPathInstruction::Stop), {0, 0, d}, 1e-4f);
    for (float t : {0.0f, 0.5f, 0.75f, 1.0f})
        ExpectNear(path.GetPointAtTime(t, EndOfPathInstruction::Stop), {0, 0, 10 * t}, 1e-4f);
}

TEST(VertexPath, UnevenlyParameterisedCurveIsStillResampledEvenly) {
    // Both controls sit on their anchors, so the curve crawls at its ends and rushes in the middle.
    BezierPath crawling({{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {{0, 0, 10}, {0, 0, 10}, {0, 0, 10}}}, false,
                        ControlMode::Free);
    // Along this curve z is 10 * (3t² - 2t³): t from 0 to 0.1 covers 0.28 units, but t from 0.5 to
    // 0.6 covers 1.48. Equal steps in t would therefore give very uneven gaps.
    VertexPath path(crawling, 0.1f);
    EXPECT_NEAR(path.Length(), 10.0f, 1e-4f);
    for (int k = 1; k < path.VertexCount(); ++k) {
        float gap = path.Distances()[k] - path.Distances()[k - 1];
        EXPECT_NEAR(gap, 0.1f, 0.002f) << "interval " << k;
        EXPECT_NEAR(path.Vertices()[k].x, 0.0f, 1e-6f);
    }
    // A tangent is found at the ends even though the curve's derivative vanishes there.
    ExpectNear(path.Tangents().front(), {0, 0, 1}, 1e-5f);
    ExpectNear(path.Tangents().back(), {0, 0, 1}, 1e-5f);
}

// The closest point is the projection onto the line, clamped to its ends. (2.37, 8, -3) projects
// to x 2.37, which is 7.37 from the start at -5, while x -9 and x 12 lie beyond the ends and give
// 0 and 10.
TEST(VertexPath, ClosestDistanceOnAStraightLine) {
    VertexPath path(PathTestShapes::Line({-5, 1, 0}, {5, 1, 0}), 0.1f);
    struct Case {
        Vector3 point;
        float distance;
    };
    const Case cases[] = {
        {{-5, 1, 0}, 0.0f},   {{0, 1, 0}, 5.0f},      {{2.37f, 8, -3}, 7.37f},
        {{-9, 0, 4}, 0.0f},   {{12, -3, 0}, 10.0f},   {{4.99f, 1, 0.5f}, 9.99f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(path.GetClosestDistanceAlongPath(c.point), c.distance, 1e-4f);
        // On this path, time is the distance as a fraction of the length of 10.
        EXPECT_NEAR(path.GetClosestTimeOnPath(c.point), c.distance / 10.0f, 1e-5f);
        ExpectNear(path.GetClosestPointOnPath(c.point), {-5 + c.distance, 1, 0}, 1e-4f);
    }
}

// ---- Circle: compared with the analytic circle ----

class CirclePath : public ::testing::TestWithParam<bool> {
protected:
    static constexpr float kRadius = 10.0f;
    // The parameter picks the handles: true lets Automatic mode derive them from the anchors,
    // false uses the hand-placed ones. Both have to pass the same checks.
    BezierPath Shape() const {
        return GetParam() ? PathTestShapes::AutomaticCircle(kRadius) : PathTestShapes::Circle(kRadius);
    }
};

TEST_P(CirclePath, VerticesLieOnTheCircleAndTheLengthIsItsCircumference) {
    VertexPath path(Shape(), 0.1f);
    EXPECT_TRUE(path.IsClosed());
    EXPECT_NEAR(path.Length(), kTwoPi * kRadius, 2e-3f * kTwoPi * kRadius);
    // The circumference is about 62.83, so around 628 intervals plus one vertex. One either way is
    // allowed, as the sampled length is not exactly that of the circle.
    EXPECT_NEAR(path.VertexCount(), kTwoPi * kRadius / 0.1f + 1, 1.0f);
    for (const Vector3& v : path.Vertices()) {
        EXPECT_NEAR(v.Magnitude(), kRadius, 1e-3f * kRadius);
        EXPECT_NEAR(v.y, 0.0f, 1e-6f);
    }
    // The tolerance is 0 because the seam vertex must be an exact repeat, or a loop would show a
    // small gap there.
    ExpectNear(path.Vertices().back(), path.Vertices().front(), 0.0f);
}

TEST_P(CirclePath, PointAtDistanceFollowsTheAngle) {
    VertexPath path(Shape(), 0.1f);
    // Turns an angle into a distance using the path's own length, so a small error in the length
    // does not build up towards 359 degrees.
    float perDegree = path.Length() / 360.0f;
    for (float degrees : {0.0f, 30.0f, 90.0f, 135.0f, 200.0f, 359.0f}) {
        Vector3 point = path.GetPointAtDistance(degrees * perDegree, EndOfPathInstruction::Loop);
        // A cubic circle is not parameterised exactly by angle; half a degree is far below the spacing.
        ExpectNear(point, OnCircle(kRadius, degrees), kRadius * 0.5f * Engine::Mathf::Deg2Rad);
    }
}

TEST_P(CirclePath, ClosestDistanceFromInsideAndOutside) {
    VertexPath path(Shape(), 0.1f);
    float perDegree = path.Length() / 360.0f;
    for (float degrees : {0.0f, 10.0f, 45.0f, 90.0f, 180.0f, 271.0f, 359.5f}) {
        // The radii go from well inside to far outside. The centre is left out, since there the
        // whole circle is equally close.
        for (float radius : {4.0f, 9.9f, 10.0f, 13.0f, 40.0f}) {
            // Lifting the query by 2 adds the same amount to the squared distance to every point
            // of the flat circle, so the closest point stays where it was.
            Vector3 query = OnCircle(radius, degrees) + Vector3(0, 2, 0);
            float distance = path.GetClosestDistanceAlongPath(query);
            // Near 0 and 359.5 degrees the answer may land on either side of the seam, so the
            // error is measured round the loop.
            EXPECT_LT(LoopError(distance, degrees * perDegree, path.Length()), 0.05f)
                << degrees << " degrees at radius " << radius;
            EXPECT_NEAR(path.GetClosestPointOnPath(query).Magnitude(), kRadius, 1e-2f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(HandPlacedAndAutomatic, CirclePath, ::testing::Bool(),
                         [](const auto& aInfo) { return aInfo.param ? "Automatic" : "HandPlaced"; });

// Compares the closest-point search with a plain scan over all segments. The path winds back
// towards itself, so a search that settles for the first nearby stretch would be caught.
TEST(VertexPath, ClosestDistanceMatchesAFullScanOnAWindingPath) {
    VertexPath path(PathTestShapes::FlatSnake(), 0.1f);
    // Makes sure the path is long enough for skipping parts of it to matter.
    ASSERT_GT(path.VertexCount(), 1000);
    // A fixed seed repeats the same queries from run to run, so a reported query number can be
    // looked at again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-40, 40), y(-5, 5), z(-20, 150);
    for (int q = 0; q < 500; ++q) {
        // Braces evaluate their elements from left to right, so the three draws from the shared
        // generator happen in a fixed order.
        Vector3 query{x(random), y(random), z(random)};
        float best = std::numeric_limits<float>::infinity();
        for (int i = 0; i + 1 < path.VertexCount(); ++i) {
            Vector3 a = path.Vertices()[i];
            Vector3 ab = path.Vertices()[i + 1] - a;
            // Projects the query onto the segment and clamps it to the segment's ends. Without the
            // clamp the point could lie on the line beyond them.
            float t = Engine::Mathf::Clamp01(Vector3::Dot(query - a, ab) / ab.SqrMagnitude());
            best = std::min(best, (a + ab * t - query).SqrMagnitude());
        }
        Vector3 found = path.GetClosestPointOnPath(query);
        // Compares squared distances, not points, because two places on a winding path can be
        // equally close. The tolerance grows with the distance, as float errors do.
        EXPECT_NEAR((found - query).SqrMagnitude(), best, 1e-3f * std::max(1.0f, best)) << "query " << q;
        // The distance along and the point describe the same place.
        ExpectNear(path.GetPointAtDistance(path.GetClosestDistanceAlongPath(query), EndOfPathInstruction::Stop),
                   found, 1e-3f);
    }
}

// ---- End-of-path rules ----

TEST(EndOfPathInstruction, MapsDistancesBeyondTheEnds) {
    struct Case {
        EndOfPathInstruction rule;
        float distance;
        float expected;
    };
    // The length is 10. Loop wraps, so 31 gives 1, -3 gives 7 and exactly 10 gives 0, the start.
    // Reverse runs there and back with a period of 20: 12.5 gives 20 - 12.5 = 7.5, 23 gives 3, and
    // -3 is mirrored to 3. Stop clamps to 0 and 10.
    const Case cases[] = {
        {EndOfPathInstruction::Loop, 4.0f, 4.0f},     {EndOfPathInstruction::Loop, 12.5f, 2.5f},
        {EndOfPathInstruction::Loop, 31.0f, 1.0f},    {EndOfPathInstruction::Loop, -3.0f, 7.0f},
        {EndOfPathInstruction::Loop, 10.0f, 0.0f},    {EndOfPathInstruction::Reverse, 4.0f, 4.0f},
        {EndOfPathInstruction::Reverse, 12.5f, 7.5f}, {EndOfPathInstruction::Reverse, 23.0f, 3.0f},
        {EndOfPathInstruction::Reverse, -3.0f, 3.0f}, {EndOfPathInstruction::Reverse, 10.0f, 10.0f},
        {EndOfPathInstruction::Stop, 4.0f, 4.0f},     {EndOfPathInstruction::Stop, 12.5f, 10.0f},
        {EndOfPathInstruction::Stop, -3.0f, 0.0f},    {EndOfPathInstruction::Stop, 10.0f, 10.0f},
    };
    VertexPath line(PathTestShapes::Line({0, 0, 0}, {0, 0, 10}), 0.1f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rule " << static_cast<int>(c.rule) << " at " << c.distance);
        EXPECT_NEAR(Engine::ApplyEndOfPathInstruction(c.distance, 10.0f, c.rule), c.expected, 1e-4f);
        // The line runs along z from 0, so the z of a point is its distance and shows that the
        // path applies the same rule.
        EXPECT_NEAR(line.GetPointAtDistance(c.distance, c.rule).z, c.expected, 1e-3f);
    }
}

TEST(EndOfPathInstruction, NonFiniteDistancesAndEmptyPathsGiveAnEnd) {
    // An infinite distance cannot be wrapped or folded, so the three rules clamp it alike: Loop
    // gives 10 here although it maps a finite 10 to 0. NaN and a path of length 0 give 0.
    constexpr float kInf = std::numeric_limits<float>::infinity();
    for (auto rule : {EndOfPathInstruction::Loop, EndOfPathInstruction::Reverse, EndOfPathInstruction::Stop}) {
        EXPECT_EQ(Engine::ApplyEndOfPathInstruction(std::nanf(""), 10.0f, rule), 0.0f);
        EXPECT_EQ(Engine::ApplyEndOfPathInstruction(kInf, 10.0f, rule), 10.0f);
        EXPECT_EQ(Engine::ApplyEndOfPathInstruction(-kInf, 10.0f, rule), 0.0f);
        EXPECT_EQ(Engine::ApplyEndOfPathInstruction(5.0f, 0.0f, rule), 0.0f);
    }
}

// ---- Frames and rotation ----

// An object placed with rotation * Euler(0, 0, 90) stands upright and faces along a flat path.
TEST(VertexPath, RotationStandsAnObjectUprightFacingAlongAFlatPath) {
    const BezierPath shapes[] = {PathTestShapes::FlatSnake(), PathTestShapes::Circle(10.0f)};
    for (const BezierPath& shape : shapes) {
        VertexPath path(shape, 0.1f);
        // A closed path needs Loop, so that the two samples around t = 0 lie on either side of the
        // seam instead of being clamped to it.
        EndOfPathInstruction rule = path.IsClosed() ? EndOfPathInstruction::Loop : EndOfPathInstruction::Stop;
        for (float t : {0.0f, 0.13f, 0.5f, 0.77f, 0.999f}) {
            float d = t * path.Length();
            // Takes the direction of travel from two points 0.1 apart, independent of the tangents
            // being tested. On the open path at t = 0 the rear sample stays at the start, and the
            // chord still points forwards.
            Vector3 travel =
                (path.GetPointAtDistance(d + 0.05f, rule) - path.GetPointAtDistance(d - 0.05f, rule)).Normalized();
            Quaternion upright = path.GetRotationAtDistance(d, rule) * Quaternion::Euler(0, 0, 90);
            SCOPED_TRACE(testing::Message() << "closed " << path.IsClosed() << " at " << t);
            ExpectNear(upright * Vector3::Up(), Vector3::Up(), 1e-3f);
            ExpectNear(upright * Vector3::Forward(), travel, 2e-3f);
            // Up x forward is the right-hand side in this engine, so the normal of a flat path
            // points to the right of travel.
            ExpectNear(path.GetNormalAtDistance(d, rule), Vector3::Cross(Vector3::Up(), travel), 2e-3f);
            ExpectNear(path.GetDirectionAtDistance(d, rule), travel, 2e-3f);
        }
    }
}

TEST(VertexPath, RotationOnAStraightForwardLineIsTheQuarterRoll) {
    VertexPath path(PathTestShapes::Line({0, 0, 0}, {0, 0, 10}), 0.1f);
    Quaternion rotation = path.GetRotationAtDistance(4.0f, EndOfPathInstruction::Stop);
    // On a path along +z, the added 90 degree roll must cancel the path's own rotation completely,
    // leaving an upright object unturned.
    EXPECT_LT(Quaternion::Angle(rotation * Quaternion::Euler(0, 0, 90), Quaternion::Identity()), 0.01f);
    ExpectNear(path.GetNormalAtDistance(4.0f, EndOfPathInstruction::Stop), Vector3::Right(), 1e-5f);
}

TEST(VertexPath, NormalStaysLevelOverAHill) {
    // A climb and descent in the YZ plane: the frame only pitches, so the normal stays +x.
    VertexPath path(BezierPath({{{0, 0, 0}}, {{0, 6, 15}}, {{0, 0, 30}}}, false, ControlMode::Automatic), 0.1f);
    for (int k = 0; k < path.VertexCount(); ++k) ExpectNear(path.Normals()[k], Vector3::Right(), 1e-3f);
    // One unit from the start the path is still climbing, so forward tilts up. Right staying on +x
    // shows that the frame pitches without rolling.
    Quaternion climbing = path.GetRotationAtDistance(1.0f, EndOfPathInstruction::Stop) * Quaternion::Euler(0, 0, 90);
    EXPECT_GT((climbing * Vector3::Forward()).y, 0.1f);
    EXPECT_NEAR((climbing * Vector3::Right()).x, 1.0f, 1e-3f);
}

TEST(VertexPath, NormalsOfAClosedSpatialPathAreContinuousAndMeetAtTheSeam) {
    // A trefoil knot: rotation-minimising frames come round it about 74 degrees off their start.
    std::vector<BezierAnchor> anchors;
    // Twelve anchors at steps of 30 degrees cover one full turn of t; the closed path joins the
    // last to the first.
    for (int k = 0; k < 12; ++k) {
        float t = k * Engine::Mathf::PI / 6.0f;
        float ring = 10.0f + 4.0f * std::cos(3.0f * t);
        anchors.push_back({{ring * std::cos(2.0f * t), 4.0f * std::sin(3.0f * t), ring * std::sin(2.0f * t)}});
    }
    VertexPath path(BezierPath(anchors, true, ControlMode::Automatic), 0.1f);
    for (int k = 0; k < path.VertexCount(); ++k) {
        const Vector3& n = path.Normals()[k];
        // The normal has to be a unit vector at right angles to the tangent, or the rotation built
        // from the two would be skewed.
        EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
        EXPECT_NEAR(Vector3::Dot(n, path.Tangents()[k]), 0.0f, 1e-4f);
        if (k > 0) {
            // 0.999 allows about 2.6 degrees between neighbours, so the mismatch of the frames has
            // to be spread along the path and cannot be made up in one interval.
            EXPECT_GT(Vector3::Dot(n, path.Normals()[k - 1]), 0.999f) << "jump at vertex " << k;
        }
    }
    ExpectNear(path.Normals().back(), path.Normals().front(), 1e-3f);
    // Spreading the mismatch must not turn the start, which keeps the level normal.
    ExpectNear(path.Normals().front(), Vector3::Cross(Vector3::Up(), path.Tangents().front()).Normalized(), 1e-5f);
}

TEST(VertexPath, AnchorNormalAngleRollsTheNormalAboutTheTangent) {
    for (float angle : {-90.0f, 30.0f, 90.0f, 180.0f}) {
        // The empty braces are the two handles, which Automatic mode derives itself. Equal angles
        // at both ends keep the roll constant, so the midpoint has to show the same angle.
        BezierPath rolled({{{0, 0, 0}, {}, {}, angle}, {{0, 0, 10}, {}, {}, angle}}, false, ControlMode::Automatic);
        VertexPath path(rolled, 0.1f);
        // The unrolled normal of a line along +z is +x. A roll of 90 turns it to +y, and 180 turns
        // it to -x.
        Vector3 expected = Quaternion::AngleAxis(angle, Vector3::Forward()) * Vector3::Right();
        ExpectNear(path.GetNormalAtDistance(5.0f, EndOfPathInstruction::Stop), expected, 1e-4f);
    }
    // Between anchors the roll blends: 0 and 90 degrees give 45 halfway.
    BezierPath blended({{{0, 0, 0}, {}, {}, 0.0f}, {{0, 0, 10}, {}, {}, 90.0f}}, false, ControlMode::Automatic);
    VertexPath path(blended, 0.1f);
    ExpectNear(path.GetNormalAtDistance(5.0f, EndOfPathInstruction::Stop),
               Quaternion::AngleAxis(45.0f, Vector3::Forward()) * Vector3::Right(), 1e-3f);
    // The 90 here is a distance, far past the 10 unit end. Stop holds it at the last anchor, whose
    // roll of 90 degrees turns the normal up.
    ExpectNear(path.GetNormalAtDistance(90.0f, EndOfPathInstruction::Stop), Vector3::Up(), 1e-4f);
}

// ---- Degenerate input ----

TEST(VertexPath, PathsWithoutLengthCollapseToOnePoint) {
    // No anchors, a single anchor, and a closed path whose two anchors coincide: the three ways to
    // have no length with finite input.
    const BezierPath shapes[] = {
        BezierPath(),
        BezierPath({{{3, 4, 5}}}, false, ControlMode::Automatic),
        BezierPath({{{3, 4, 5}}, {{3, 4, 5}}}, true, ControlMode::Automatic),
    };
    for (const BezierPath& shape : shapes) {
        VertexPath path(shape, 0.1f);
        // Without anchors there is no position to collapse to, so the origin is expected.
        Vector3 only = shape.Anchors().empty() ? Vector3::Zero() : Vector3(3, 4, 5);
        EXPECT_EQ(path.Length(), 0.0f);
        EXPECT_EQ(path.VertexCount(), 1);
        ExpectNear(path.GetPointAtDistance(7.0f, EndOfPathInstruction::Loop), only, 0.0f);
        ExpectNear(path.GetPointAtTime(0.5f, EndOfPathInstruction::Reverse), only, 0.0f);
        ExpectNear(path.GetClosestPointOnPath({9, 9, 9}), only, 0.0f);
        EXPECT_EQ(path.GetClosestDistanceAlongPath({9, 9, 9}), 0.0f);
        // Time is distance over length, which would be 0 / 0 here; the expected answer is 0, not
        // NaN.
        EXPECT_EQ(path.GetClosestTimeOnPath({9, 9, 9}), 0.0f);
        // There is no direction of travel at a single point, but callers still need a unit
        // quaternion they can rotate with.
        Quaternion rotation = path.GetRotationAtDistance(1.0f, EndOfPathInstruction::Stop);
        EXPECT_NEAR(Quaternion::Dot(rotation, rotation), 1.0f, 1e-5f);
    }
}

TEST(VertexPath, SpacingBelowTheMinimumIsRaised) {
    VertexPath path(PathTestShapes::Line({0, 0, 0}, {0, 0, 1}), 0.0f);
    // 1001 vertices on one unit are 0.001 apart. Without a lower limit, a spacing of 0 would ask
    // for endless vertices.
    EXPECT_EQ(path.VertexCount(), 1001);  // VertexPath::kMinSpacing apart
    // A negative spacing is raised to the same minimum, not used by its absolute value, which
    // would be 4.
    VertexPath negative(PathTestShapes::Line({0, 0, 0}, {0, 0, 1}), -4.0f);
    EXPECT_EQ(negative.VertexCount(), path.VertexCount());
}

TEST(VertexPath, NonFiniteAnchorsGiveAPathWithoutLength) {
    float nan = std::nanf("");
    // One bad coordinate discards the whole path, including the valid first anchor. Otherwise NaN
    // would spread from the sampled points into the length, and from there into each lookup by
    // distance.
    VertexPath path(BezierPath({{{0, 0, 0}}, {{nan, 0, 10}}}, false, ControlMode::Automatic), 0.1f);
    EXPECT_EQ(path.VertexCount(), 1);
    EXPECT_EQ(path.Length(), 0.0f);
}

} // namespace
