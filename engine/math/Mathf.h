#pragma once
// Scalar helpers with the usual game-engine conventions (degrees, sign(0) = +1, halves to even).
#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = std::numeric_limits<float>::epsilon();

inline float Clamp(float aValue, float aMin, float aMax) { return aValue < aMin ? aMin : (aValue > aMax ? aMax : aValue); }
inline int Clamp(int aValue, int aMin, int aMax) { return aValue < aMin ? aMin : (aValue > aMax ? aMax : aValue); }
inline float Clamp01(float aValue) { return Clamp(aValue, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float aValue) { return a == b ? 0.0f : Clamp01((aValue - a) / (b - a)); }
// +1 for zero and positive values, -1 for negative ones.
inline float Sign(float aValue) { return aValue >= 0.0f ? 1.0f : -1.0f; }
// Nearest integer; a value exactly halfway goes to the even neighbour.
inline float Round(float aValue) { return std::nearbyint(aValue); }
// A whole float to int, defined for every input (a plain cast is not): NaN is 0, values beyond
// int's range saturate.
inline int SaturatedInt(float aWhole) {
    if (!(aWhole == aWhole)) return 0;
    if (aWhole >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (aWhole < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(aWhole);
}
inline int RoundToInt(float aValue) { return SaturatedInt(std::nearbyint(aValue)); }
inline int CeilToInt(float aValue) { return SaturatedInt(std::ceil(aValue)); }
inline int FloorToInt(float aValue) { return SaturatedInt(std::floor(aValue)); }
// Equality within a tolerance scaled to the magnitudes compared.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
// Wraps t into [0, aLength).
inline float Repeat(float t, float aLength) { return Clamp(t - std::floor(t / aLength) * aLength, 0.0f, aLength); }
// Goes back and forth between 0 and aLength.
inline float PingPong(float t, float aLength) {
    t = Repeat(t, aLength * 2.0f);
    return aLength - std::fabs(t - aLength);
}
// Shortest signed difference between two angles in degrees, in [-180, 180].
inline float DeltaAngle(float aCurrent, float aTarget) {
    float delta = Repeat(aTarget - aCurrent, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}
inline float MoveTowards(float aCurrent, float aTarget, float aMaxDelta) {
    if (std::fabs(aTarget - aCurrent) <= aMaxDelta) return aTarget;
    return aCurrent + Sign(aTarget - aCurrent) * aMaxDelta;
}
inline float SmoothStep(float aFrom, float aTo, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return aFrom + (aTo - aFrom) * t;
}

} // namespace Engine::Mathf
