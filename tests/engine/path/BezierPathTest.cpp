/*
 * Checks how anchors become a chain of cubic segments, read by segment index and a t from 0 to 1.
 * Control points are either kept as given or worked out from the neighbouring anchors, and the
 * results are compared with hand-worked numbers or with shapes whose handles are known. A
 * tolerance of 0 marks values that must come back exactly.
 */
#include "engine/path/BezierPath.h"

#include <gtest/gtest.h>

#include "tests/engine/path/PathTestShapes.h"

namespace {

using Engine::BezierAnchor;
using Engine::BezierPath;
using Engine::ControlMode;
using Engine::Vector3;

void ExpectNear(Vector3 aActual, Vector3 aExpected, float aTolerance) {
    EXPECT_NEAR(aActual.x, aExpected.x, aTolerance);
    EXPECT_NEAR(aActual.y, aExpected.y, aTolerance);
    EXPECT_NEAR(aActual.z, aExpected.z, aTolerance);
}

TEST(BezierPath, ClosedPathAddsTheSegmentBackToTheFirstAnchor) {
    std::vector<BezierAnchor> anchors = {{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 10}}};
    BezierPath open(anchors, false, ControlMode::Automatic);
    BezierPath closed(anchors, true, ControlMode::Automatic);
    EXPECT_EQ(open.SegmentCount(), 2);
    // Three anchors give two segments when open and a third, from the last anchor to the first,
    // when closed.
    EXPECT_EQ(closed.SegmentCount(), 3);
    ExpectNear(closed.Evaluate(2, 0.0f), {10, 0, 10}, 0.0f);
    ExpectNear(closed.Evaluate(2, 1.0f), {0, 0, 0}, 0.0f);
    EXPECT_EQ(BezierPath({{{1, 2, 3}}}, false, ControlMode::Free).SegmentCount(), 0);
    // A single anchor has nothing to join, so closing the path adds no segment.
    EXPECT_EQ(BezierPath({{{1, 2, 3}}}, true, ControlMode::Free).SegmentCount(), 0);
}

TEST(BezierPath, FreeModeKeepsTheGivenControlPoints) {
    // An anchor lists its position, incoming control and outgoing control. The first incoming and
    // last outgoing ones stay empty, as an open path has no segment there to use them.
    BezierPath path({{{0, 0, 0}, {}, {0, 5, 0}}, {{10, 0, 0}, {10, 5, 0}, {}}}, false, ControlMode::Free);
    auto points = path.SegmentPoints(0);
    ExpectNear(points[1], {0, 5, 0}, 0.0f);
    ExpectNear(points[2], {10, 5, 0}, 0.0f);
    // The cubic through those controls peaks at three quarters of their height.
    ExpectNear(path.Evaluate(0, 0.5f), {5, 3.75f, 0}, 1e-5f);
    // At t = 0 a cubic's derivative is three times the step to its first control: 3 * (0, 5, 0).
    ExpectNear(path.Derivative(0, 0.0f), {0, 15, 0}, 1e-5f);
}

TEST(BezierPath, AutomaticControlsMakeAStraightLineEvenlyParameterised) {
    BezierPath line = PathTestShapes::Line({0, 0, 0}, {0, 0, 9});
    auto points = line.SegmentPoints(0);
    // Controls at one and two thirds of the way make the cubic linear in t, so t = 0.25 lands at 9
    // * 0.25 = 2.25.
    ExpectNear(points[1], {0, 0, 3}, 1e-5f);
    ExpectNear(points[2], {0, 0, 6}, 1e-5f);
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f}) ExpectNear(line.Evaluate(0, t), {0, 0, 9 * t}, 1e-5f);
}

TEST(BezierPath, AutomaticControlsOnEvenCircleAnchorsMatchTheCircleHandles) {
    const float radius = 7.0f;
    BezierPath automatic = PathTestShapes::AutomaticCircle(radius);
    BezierPath reference = PathTestShapes::Circle(radius);
    for (int s = 0; s < 4; ++s) {
        auto expected = reference.SegmentPoints(s);
        auto actual = automatic.SegmentPoints(s);
        for (int i = 0; i < 4; ++i) ExpectNear(actual[i], expected[i], 1e-4f);
    }
}

TEST(BezierPath, AutomaticControlsFollowTheBendOfEachNeighbour) {
    // A right angle: the middle anchor's tangent bisects the corner and both handles lean into it.
    BezierPath path({{{0, 0, 0}}, {{0, 0, 10}}, {{10, 0, 10}}}, false, ControlMode::Automatic);
    const auto& middle = path.Anchors()[1];
    Vector3 tangent = (middle.controlOut - middle.controlIn).Normalized();
    ExpectNear(tangent, Vector3(1, 0, 1).Normalized(), 1e-5f);
    // On a straight run the handle would be a third of the 10 unit side; at a bend it must be
    // longer, yet shorter than two thirds.
    EXPECT_GT((middle.controlOut - middle.position).Magnitude(), 10.0f / 3.0f);
    EXPECT_LT((middle.controlOut - middle.position).Magnitude(), 10.0f * 2.0f / 3.0f);
}

TEST(BezierPath, AutomaticControlsStayFiniteForCoincidentAnchors) {
    // Every distance between neighbours is zero here, so a division by length would give NaN,
    // which fails the comparisons below.
    BezierPath path({{{1, 1, 1}}, {{1, 1, 1}}, {{1, 1, 1}}}, true, ControlMode::Automatic);
    for (const auto& anchor : path.Anchors()) {
        ExpectNear(anchor.controlIn, {1, 1, 1}, 0.0f);
        ExpectNear(anchor.controlOut, {1, 1, 1}, 0.0f);
    }
}

TEST(BezierPath, NormalAngleBlendsBetweenTheSegmentsAnchors) {
    BezierPath path({{{0, 0, 0}, {}, {}, 10.0f}, {{0, 0, 10}, {}, {}, 50.0f}}, true, ControlMode::Automatic);
    // 10 + (50 - 10) * 0.25 = 20; the closing segment goes from 50 back to 10, so the same t gives
    // 40.
    EXPECT_FLOAT_EQ(path.NormalAngle(0, 0.25f), 20.0f);
    EXPECT_FLOAT_EQ(path.NormalAngle(1, 0.25f), 40.0f);  // the closing segment runs back to the first anchor
}

} // namespace
