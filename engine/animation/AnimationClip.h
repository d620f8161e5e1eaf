#pragma once
// A keyframe clip on the transforms of an animator's child objects: per target, optional curves for
// each axis of the local position, rotation (Euler degrees) and scale.
#include <array>
#include <span>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"

namespace Engine {

// The local pose of one transform.
struct LocalPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();

    static LocalPose Lerp(const LocalPose& a, const LocalPose& b, float t);
};

// What a target looks like before any clip touches it: axes a clip leaves without a curve keep these.
struct RestPose {
    Vector3 position;
    Vector3 eulerAngles;
    Vector3 scale = Vector3::One();
};

// x, y and z curves of one channel; an empty curve leaves that axis at the rest value.
struct AxisCurves {
    std::array<AnimationCurve, 3> axes;

    bool Animated() const { return !axes[0].Empty() || !axes[1].Empty() || !axes[2].Empty(); }
    Vector3 Evaluate(float aTime, Vector3 aRest) const;
    float EndTime() const;
};

struct TransformTrack {
    int target = 0;  // index into the controller's target paths
    AxisCurves position;
    AxisCurves rotation;  // Euler degrees, so a flip can turn past 180
    AxisCurves scale;
};

struct AnimationClip {
    float length = 0.0f;  // seconds
    bool loop = false;
    std::vector<TransformTrack> tracks;

    // Clip time for a state that has played for aSeconds: wrapped when looping, held at the end otherwise.
    float ClipTime(float aSeconds) const;
    // Writes the animated channels of aTime into aPose (one entry per target); channels the clip
    // does not animate stay as they are.
    void Sample(float aTime, std::span<const RestPose> aRest, std::span<LocalPose> aPose) const;
};

} // namespace Engine
