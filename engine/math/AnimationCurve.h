#pragma once
#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// Keyframed curve with Hermite segments. An empty curve evaluates to 0;
// outside its key range it holds the end keys' values.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> aKeys);

    static AnimationCurve Linear(float aTimeStart, float aValueStart, float aTimeEnd, float aValueEnd);
    static AnimationCurve Constant(float aTimeStart, float aTimeEnd, float aValue);

    float Evaluate(float aTime) const;
    void AddKey(Keyframe aKey);
    const std::vector<Keyframe>& Keys() const { return _keys; }
    bool Empty() const { return _keys.empty(); }

private:
    std::vector<Keyframe> _keys;  // sorted by time
};

} // namespace Engine
