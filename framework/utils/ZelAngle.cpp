/*
 * Wraps, compares, blends and rotates angles. The degree forms of the direction and rotation
 * functions share the radian code and convert around it; Area likewise measures through
 * Difference, while InvertDeg and LerpDeg rely on Normalize.
 */
#include "framework/utils/ZelAngle.h"

#include <cmath>

#include "framework/utils/ZelMath.h"

namespace Zelkit::Utils {

float ZelAngle::Normalize(float aValue) {
    float wrapped = std::fmod(std::fabs(aValue), 360.0f);
    // fmod of the magnitude leaves less than one turn, so one subtraction is enough: -270 becomes
    // 270, then -90, and the sign flip gives 90.
    if (wrapped > 180.0f) wrapped -= 360.0f;
    return aValue < 0.0f ? -wrapped : wrapped;
}

float ZelAngle::Difference(float aA, float aB) {
    const float difference = aA - aB;
    // Rebuilding the angle from its sine and cosine drops whole turns without a loop: 350 against
    // 10 degrees gives -20, not 340.
    return std::atan2(std::sin(difference), std::cos(difference));
}

bool ZelAngle::Area(float aAngleDeg, float aTarget, float aArea) {
    return std::fabs(Difference(aAngleDeg * DegToRad, aTarget * DegToRad) * RadToDeg) <= aArea;
}

float ZelAngle::InvertDeg(float aValue) { return Normalize(aValue) + 180.0f; }

float ZelAngle::AbsDeg(float aValue) { return aValue < 0.0f ? aValue + 360.0f : aValue; }

float ZelAngle::LerpDeg(float aLower, float aUpper, float aCoef) {
    // Moving aUpper by one turn shortens the path: 350 to 10 becomes 350 to 370, and halfway, 360
    // normalises to 0. One turn is enough for bounds up to 540 apart.
    if (std::fabs(aLower - aUpper) > 180.0f) aUpper += aUpper < aLower ? 360.0f : -360.0f;
    return Normalize(aLower + (aUpper - aLower) * aCoef);
}

float ZelAngle::LimitDeg(float aDegrees, float aLimit) { return ZelMath::Limit(aDegrees, aLimit); }

float ZelAngle::BetweenRad(Engine::Vector2 aA, Engine::Vector2 aB) { return BetweenRad(aB.x - aA.x, aB.y - aA.y); }

float ZelAngle::BetweenRad(float aX, float aY) { return std::atan2(aY, aX); }

float ZelAngle::BetweenRad(Engine::Vector2 aPoint) { return BetweenRad(aPoint.x, aPoint.y); }

float ZelAngle::BetweenDeg(Engine::Vector2 aA, Engine::Vector2 aB) { return BetweenRad(aA, aB) * RadToDeg; }

float ZelAngle::BetweenDeg(float aX, float aY) { return BetweenRad(aX, aY) * RadToDeg; }

float ZelAngle::BetweenDeg(Engine::Vector2 aPoint) { return BetweenRad(aPoint) * RadToDeg; }

Engine::Vector2 ZelAngle::RotateAroundDeg(Engine::Vector2 aPoint, Engine::Vector2 aPivot, float aDegrees) {
    return RotateAroundRad(aPoint, aPivot, aDegrees * DegToRad);
}

Engine::Vector2 ZelAngle::RotateAroundRad(Engine::Vector2 aPoint, Engine::Vector2 aPivot, float aRadians) {
    const float dx = aPoint.x - aPivot.x;
    const float dy = aPoint.y - aPivot.y;
    const float cosine = std::cos(aRadians);
    const float sine = std::sin(aRadians);
    // The offset is turned and the pivot added back: (2, 1) about (1, 1) by 90 degrees gives (1,
    // 2).
    return {aPivot.x + dx * cosine - dy * sine, aPivot.y + dx * sine + dy * cosine};
}

} // namespace Zelkit::Utils
