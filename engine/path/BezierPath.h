#pragma once
// A chain of cubic Bezier segments through anchors. Each anchor carries the control point before it
// and the one after it; a closed path adds the segment from the last anchor back to the first.
#include <array>
#include <vector>

#include "engine/math/Vector3.h"

namespace Engine {

struct BezierAnchor {
    Vector3 position{};
    Vector3 controlIn{};   // shapes the segment arriving at this anchor
    Vector3 controlOut{};  // shapes the segment leaving this anchor
    float normalAngle = 0.0f;  // degrees the path's normal is rolled about the tangent here
};

enum class ControlMode {
    Free,       // control points as given
    Automatic,  // control points placed from the anchors for a smooth curve (given ones are ignored)
};

class BezierPath {
public:
    BezierPath() = default;
    BezierPath(std::vector<BezierAnchor> aAnchors, bool aClosed, ControlMode aMode);

    const std::vector<BezierAnchor>& Anchors() const { return _anchors; }
    bool IsClosed() const { return _closed; }
    ControlMode Mode() const { return _mode; }
    // Zero with fewer than two anchors.
    int SegmentCount() const;

    // Start anchor, its out control, the end anchor's in control, the end anchor.
    std::array<Vector3, 4> SegmentPoints(int aSegment) const;
    Vector3 Evaluate(int aSegment, float t) const;
    Vector3 Derivative(int aSegment, float t) const;
    // The anchors' normal angles blended along the segment.
    float NormalAngle(int aSegment, float t) const;

    static Vector3 EvaluateCubic(const std::array<Vector3, 4>& aPoints, float t);
    static Vector3 DerivativeOfCubic(const std::array<Vector3, 4>& aPoints, float t);

private:
    int EndAnchor(int aSegment) const;
    void PlaceControlsAutomatically();

    std::vector<BezierAnchor> _anchors;
    bool _closed = false;
    ControlMode _mode = ControlMode::Free;
};

} // namespace Engine
