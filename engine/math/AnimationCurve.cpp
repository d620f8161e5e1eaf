/*
 * Evaluates a curve through keys sorted by time. The constructor and AddKey both keep that order,
 * which the binary search in Evaluate depends on.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> aKeys) : _keys(std::move(aKeys)) {
    // Stable, so keys with equal times stay in the order given; AddKey likewise inserts after its
    // equals.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float aTimeStart, float aValueStart, float aTimeEnd, float aValueEnd) {
    // Equal times would divide by zero, so the slope is 0 there.
    float slope = aTimeEnd == aTimeStart ? 0.0f : (aValueEnd - aValueStart) / (aTimeEnd - aTimeStart);
    return AnimationCurve({{aTimeStart, aValueStart, 0.0f, slope}, {aTimeEnd, aValueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float aTimeStart, float aTimeEnd, float aValue) {
    return AnimationCurve({{aTimeStart, aValue, 0.0f, 0.0f}, {aTimeEnd, aValue, 0.0f, 0.0f}});
}

void AnimationCurve::AddKey(Keyframe aKey) {
    auto at = std::upper_bound(_keys.begin(), _keys.end(), aKey.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    _keys.insert(at, aKey);
}

float AnimationCurve::Evaluate(float aTime) const {
    if (_keys.empty()) return 0.0f;
    if (!(aTime > _keys.front().time)) return _keys.front().value;  // NaN included
    if (aTime >= _keys.back().time) return _keys.back().value;
    // The first key later than aTime. The early returns above guarantee that it exists and has a
    // key before it.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), aTime,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;  // stepped segment
    float t = (aTime - a.time) / dt;
    float t2 = t * t;
    float t3 = t2 * t;
    // Hermite weights; tangents are per unit of time, hence the factor dt. Halfway they are 0.5,
    // 0.125, 0.5 and -0.125: from value 0 to 10 over 2 seconds with both tangents 5, the tangent
    // terms cancel and the result is 5.
    float h00 = 2 * t3 - 3 * t2 + 1;
    float h10 = t3 - 2 * t2 + t;
    float h01 = -2 * t3 + 3 * t2;
    float h11 = t3 - t2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace Engine
