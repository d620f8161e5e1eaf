/*
 * Implements the easing curves and picks one by its enumeration value. Evaluate goes through
 * FunctionOf, which indexes a table of plain functions, so a caller can also keep the pointer and
 * skip the lookup. The in-out forms run one formula up to the middle and a mirrored one after it,
 * meeting at 0.5.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {
using Mathf::PI;

constexpr float kBack = 1.70158f;            // overshoot of the back eases
constexpr float kBackInOut = kBack * 1.525f;  // the in-out form's, so its overshoot matches

float Linear(float t) { return t; }
float InSine(float t) { return 1.0f - std::cos(t * PI / 2.0f); }
float OutSine(float t) { return std::sin(t * PI / 2.0f); }
float InOutSine(float t) { return -(std::cos(PI * t) - 1.0f) / 2.0f; }
float InQuad(float t) { return t * t; }
float OutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
float InOutQuad(float t) {
    if (t < 0.5f) return 2.0f * t * t;
    // u falls from 1 at the middle to 0 at the end. At t = 0.75 it is 0.5, giving 1 - 0.25 / 2 =
    // 0.875.
    float u = -2.0f * t + 2.0f;
    return 1.0f - u * u / 2.0f;
}
float InCubic(float t) { return t * t * t; }
float OutCubic(float t) {
    float u = 1.0f - t;
    return 1.0f - u * u * u;
}
float InOutCubic(float t) {
    if (t < 0.5f) return 4.0f * t * t * t;
    float u = -2.0f * t + 2.0f;
    return 1.0f - u * u * u / 2.0f;
}
// The fmax keeps a progress slightly above 1 from making the root's argument negative and the
// result NaN.
float InCircular(float t) { return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t)); }
float OutCircular(float t) {
    float u = t - 1.0f;
    return std::sqrt(std::fmax(0.0f, 1.0f - u * u));
}
float InOutCircular(float t) {
    if (t < 0.5f) return (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - 4.0f * t * t))) / 2.0f;
    float u = -2.0f * t + 2.0f;
    return (std::sqrt(std::fmax(0.0f, 1.0f - u * u)) + 1.0f) / 2.0f;
}
// Dips below 0 before rising, to about -0.1 near t = 0.42, so setters see values outside the start
// and goal.
float InBack(float t) { return (kBack + 1.0f) * t * t * t - kBack * t * t; }
float OutBack(float t) {
    float u = t - 1.0f;
    return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
}
float InOutBack(float t) {
    if (t < 0.5f) {
        float u = 2.0f * t;
        return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
    }
    // Here u runs from -1 to 0. At the middle the formula gives (-1 + 2) / 2 = 0.5, where the
    // first half ends.
    float u = 2.0f * t - 2.0f;
    return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
}

// In the order of the enumeration.
constexpr std::array<EaseFunction, 16> kFunctions = {
    Linear,   InSine,     OutSine,    InOutSine,   InQuad,        OutQuad, InOutQuad, InCubic,
    OutCubic, InOutCubic, InCircular, OutCircular, InOutCircular, InBack,  OutBack,   InOutBack,
};
// This checks the count only; two entries in the wrong order would still compile.
static_assert(kFunctions.size() == static_cast<std::size_t>(Ease::InOutBack) + 1, "one function per ease");
} // namespace

EaseFunction FunctionOf(Ease aEase) {
    const auto index = static_cast<std::size_t>(aEase);
    // A negative value turns into a huge index and so gets Linear as well.
    return index < kFunctions.size() ? kFunctions[index] : Linear;
}

float Evaluate(Ease aEase, float aProgress) { return FunctionOf(aEase)(aProgress); }

} // namespace Engine
