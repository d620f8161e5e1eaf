#pragma once
// Angle maths in single precision: degrees unless the name says radians. Directions are measured
// from the positive x axis towards the positive y axis.
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace Zelkit::Utils {

class ZelAngle {
public:
    ZelAngle() = delete;

    static constexpr float RadToDeg = Engine::Mathf::Rad2Deg;
    static constexpr float DegToRad = Engine::Mathf::Deg2Rad;

    // The angle wrapped into [-180, 180], keeping its sign where it can (270 gives -90, 540 gives 180).
    static float Normalize(float aValue);
    // aA - aB wrapped into [-pi, pi]; both in radians.
    static float Difference(float aA, float aB);
    // True when aAngleDeg lies within aArea degrees of aTarget, either way round the circle.
    static bool Area(float aAngleDeg, float aTarget, float aArea);
    // The opposite direction, in [0, 360].
    static float InvertDeg(float aValue);
    // A negative angle moved up by one turn.
    static float AbsDeg(float aValue);
    // Interpolates the short way round, normalised.
    static float LerpDeg(float aLower, float aUpper, float aCoef);
    static float LimitDeg(float aDegrees, float aLimit);

    // The direction from aA to aB.
    static float BetweenRad(Engine::Vector2 aA, Engine::Vector2 aB);
    static float BetweenRad(float aX, float aY);
    static float BetweenRad(Engine::Vector2 aPoint);
    static float BetweenDeg(Engine::Vector2 aA, Engine::Vector2 aB);
    static float BetweenDeg(float aX, float aY);
    static float BetweenDeg(Engine::Vector2 aPoint);

    // aPoint turned about aPivot, counter-clockwise for positive angles.
    static Engine::Vector2 RotateAroundDeg(Engine::Vector2 aPoint, Engine::Vector2 aPivot, float aDegrees);
    static Engine::Vector2 RotateAroundRad(Engine::Vector2 aPoint, Engine::Vector2 aPivot, float aRadians);
};

} // namespace Zelkit::Utils
