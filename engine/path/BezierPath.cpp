#include "engine/path/BezierPath.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {

constexpr float kMinChord = 1e-6f;

// Handle length, as a fraction of the chord, that makes a cubic follow a circular arc whose tangent
// meets the chord at an angle with this cosine: 1/3 on a straight line, 2/3 on a half circle.
float HandleFraction(float aCosTangentToChord) {
    return 2.0f / (3.0f * (1.0f + std::max(aCosTangentToChord, 0.0f)));
}

} // namespace

BezierPath::BezierPath(std::vector<BezierAnchor> aAnchors, bool aClosed, ControlMode aMode)
    : _anchors(std::move(aAnchors)), _closed(aClosed), _mode(aMode) {
    if (_mode == ControlMode::Automatic) PlaceControlsAutomatically();
}

int BezierPath::SegmentCount() const {
    int count = static_cast<int>(_anchors.size());
    if (count < 2) return 0;
    return _closed ? count : count - 1;
}

int BezierPath::EndAnchor(int aSegment) const {
    return (aSegment + 1) % static_cast<int>(_anchors.size());
}

std::array<Vector3, 4> BezierPath::SegmentPoints(int aSegment) const {
    const BezierAnchor& start = _anchors[aSegment];
    const BezierAnchor& end = _anchors[EndAnchor(aSegment)];
    return {start.position, start.controlOut, end.controlIn, end.position};
}

Vector3 BezierPath::Evaluate(int aSegment, float t) const { return EvaluateCubic(SegmentPoints(aSegment), t); }

Vector3 BezierPath::Derivative(int aSegment, float t) const {
    return DerivativeOfCubic(SegmentPoints(aSegment), t);
}

float BezierPath::NormalAngle(int aSegment, float t) const {
    return Mathf::LerpUnclamped(_anchors[aSegment].normalAngle, _anchors[EndAnchor(aSegment)].normalAngle, t);
}

Vector3 BezierPath::EvaluateCubic(const std::array<Vector3, 4>& p, float t) {
    float u = 1.0f - t;
    return p[0] * (u * u * u) + p[1] * (3.0f * u * u * t) + p[2] * (3.0f * u * t * t) + p[3] * (t * t * t);
}

Vector3 BezierPath::DerivativeOfCubic(const std::array<Vector3, 4>& p, float t) {
    float u = 1.0f - t;
    return (p[1] - p[0]) * (3.0f * u * u) + (p[2] - p[1]) * (6.0f * u * t) + (p[3] - p[2]) * (3.0f * t * t);
}

// Each anchor's tangent bisects the directions to its neighbours (the circle's tangent for evenly
// spaced anchors on a circle); each handle's length follows the bend towards that neighbour. The ends
// of an open path point straight at their one neighbour.
void BezierPath::PlaceControlsAutomatically() {
    int count = static_cast<int>(_anchors.size());
    for (int i = 0; i < count; ++i) {
        BezierAnchor& anchor = _anchors[i];
        bool hasPrevious = _closed || i > 0;
        bool hasNext = _closed || i < count - 1;
        Vector3 toPrevious = hasPrevious ? _anchors[(i + count - 1) % count].position - anchor.position : Vector3{};
        Vector3 toNext = hasNext ? _anchors[(i + 1) % count].position - anchor.position : Vector3{};
        float previousChord = toPrevious.Magnitude();
        float nextChord = toNext.Magnitude();
        Vector3 previousDirection = previousChord > kMinChord ? toPrevious / previousChord : Vector3{};
        Vector3 nextDirection = nextChord > kMinChord ? toNext / nextChord : Vector3{};

        Vector3 tangent = (nextDirection - previousDirection).Normalized();
        if (tangent == Vector3::Zero()) tangent = nextDirection != Vector3::Zero() ? nextDirection : -previousDirection;

        // An open end's missing neighbour mirrors the other one so its handle has a sensible length.
        if (!hasPrevious) previousChord = nextChord;
        if (!hasNext) nextChord = previousChord;
        float cosOut = hasNext ? Vector3::Dot(tangent, nextDirection) : 1.0f;
        float cosIn = hasPrevious ? Vector3::Dot(tangent, -previousDirection) : 1.0f;
        anchor.controlOut = anchor.position + tangent * (nextChord * HandleFraction(cosOut));
        anchor.controlIn = anchor.position - tangent * (previousChord * HandleFraction(cosIn));
    }
}

} // namespace Engine
