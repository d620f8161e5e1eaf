/*
 * Turns clip curves into local poses. Sample walks a clip's tracks, reads the curves of each
 * animated channel through AxisCurves::Evaluate and overwrites just those channels, so the caller
 * must fill the pose first. ClipTime maps played seconds to the time to pass to Sample.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace Engine {

LocalPose LocalPose::Lerp(const LocalPose& a, const LocalPose& b, float t) {
    return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t),
            Vector3::Lerp(a.scale, b.scale, t)};
}

Vector3 AxisCurves::Evaluate(float aTime, Vector3 aRest) const {
    return {axes[0].Empty() ? aRest.x : axes[0].Evaluate(aTime), axes[1].Empty() ? aRest.y : axes[1].Evaluate(aTime),
            axes[2].Empty() ? aRest.z : axes[2].Evaluate(aTime)};
}

float AxisCurves::EndTime() const {
    float end = 0.0f;
    for (const auto& curve : axes)
        if (!curve.Empty()) end = std::max(end, curve.Keys().back().time);
    return end;
}

float AnimationClip::ClipTime(float aSeconds) const {
    if (length <= 0.0f) return 0.0f;
    // With a length of 2, 5 seconds give 1 when looping and 2 otherwise.
    return loop ? Mathf::Repeat(aSeconds, length) : std::min(aSeconds, length);
}

void AnimationClip::Sample(float aTime, std::span<const RestPose> aRest, std::span<LocalPose> aPose) const {
    for (const TransformTrack& track : tracks) {
        const auto target = static_cast<std::size_t>(track.target);
        const RestPose& rest = aRest[target];
        LocalPose& pose = aPose[target];
        if (track.position.Animated()) pose.position = track.position.Evaluate(aTime, rest.position);
        // Missing axes take the rest's Euler angles, so all three are degrees before the
        // quaternion is built.
        if (track.rotation.Animated()) pose.rotation = Quaternion::Euler(track.rotation.Evaluate(aTime, rest.eulerAngles));
        if (track.scale.Animated()) pose.scale = track.scale.Evaluate(aTime, rest.scale);
    }
}

} // namespace Engine
