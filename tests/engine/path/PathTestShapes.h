#pragma once
// Paths with known geometry shared by the path tests.
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/path/BezierPath.h"

namespace PathTestShapes {

using Engine::BezierAnchor;
using Engine::BezierPath;
using Engine::ControlMode;
using Engine::Vector3;

// Handle length, as a fraction of the radius, of the standard four-segment cubic circle.
inline constexpr float kCircleHandle = 0.5522847f;

// Point of the circle of radius aRadius in the XZ plane at aDegrees, clockwise seen from above,
// starting at +z: the path runs +x at the start.
inline Vector3 OnCircle(float aRadius, float aDegrees) {
    float a = aDegrees * Engine::Mathf::Deg2Rad;
    return {aRadius * std::sin(a), 0.0f, aRadius * std::cos(a)};
}

inline Vector3 CircleTangent(float aDegrees) {
    float a = aDegrees * Engine::Mathf::Deg2Rad;
    return {std::cos(a), 0.0f, -std::sin(a)};
}

// Closed four-anchor circle with hand-placed handles.
inline BezierPath Circle(float aRadius) {
    std::vector<BezierAnchor> anchors;
    for (int k = 0; k < 4; ++k) {
        Vector3 p = OnCircle(aRadius, 90.0f * k);
        Vector3 handle = CircleTangent(90.0f * k) * (kCircleHandle * aRadius);
        anchors.push_back({p, p - handle, p + handle});
    }
    return BezierPath(anchors, true, ControlMode::Free);
}

// The same circle from its anchors only.
inline BezierPath AutomaticCircle(float aRadius) {
    std::vector<BezierAnchor> anchors;
    for (int k = 0; k < 4; ++k) anchors.push_back({OnCircle(aRadius, 90.0f * k)});
    return BezierPath(anchors, true, ControlMode::Automatic);
}

// Open straight line from aFrom to aTo.
inline BezierPath Line(Vector3 aFrom, Vector3 aTo) {
    return BezierPath({{aFrom}, {aTo}}, false, ControlMode::Automatic);
}

// Open winding flat path through several anchors, for frame and search tests.
inline BezierPath FlatSnake() {
    return BezierPath({{{0, 0, 0}}, {{20, 0, 30}}, {{-15, 0, 60}}, {{10, 0, 95}}, {{0, 0, 130}}}, false,
                      ControlMode::Automatic);
}

} // namespace PathTestShapes
