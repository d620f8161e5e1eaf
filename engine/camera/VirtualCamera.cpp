/*
 * Moves a virtual camera after its follow target, turns it to its look-at target, and reports the
 * result as a shot. UpdateShot changes the transform and Shot only reads it, so a caller wanting
 * this frame's pose must update first. Enabling lists the camera in the world's registry, which
 * also hands out the rising numbers that break ties between equal priorities.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/scene/FieldList.h"

namespace Engine {

namespace {
// Share of the remaining distance covered in aDeltaSeconds, independent of the frame rate.
float DampingBlend(float aDamping, float aDeltaSeconds) {
    // Damping 4 over 0.5 s covers about 86%. Two steps of 0.25 s cover 63% of what is left each
    // time, which comes to the same.
    return aDamping <= 0.0f ? 1.0f : 1.0f - std::exp(-aDamping * aDeltaSeconds);
}

// Rotation about the vertical only, so the target's pitch and roll don't swing the camera.
Quaternion Heading(const Transform& aTarget) {
    Vector3 forward = aTarget.Forward();
    forward.y = 0.0f;
    if (forward.SqrMagnitude() < 1e-8f) return Quaternion::Identity();  // looking straight up or down
    return Quaternion::LookRotation(forward.Normalized());
}
} // namespace

void VirtualCamera::Fields(FieldList<VirtualCamera>& aFields) {
    aFields.Add("priority", &VirtualCamera::_priority)
        .Add("follow", &VirtualCamera::follow)
        .Add("lookAt", &VirtualCamera::lookAt)
        .Add("followOffset", &VirtualCamera::followOffset)
        .Add("followSpace", &VirtualCamera::followSpace)
        .Add("followDamping", &VirtualCamera::followDamping)
        .Add("lookAtOffset", &VirtualCamera::lookAtOffset)
        .Add("lookAtDamping", &VirtualCamera::lookAtDamping)
        .Add("fieldOfView", &VirtualCamera::fieldOfView)
        .Add("blendTime", &VirtualCamera::blendTime);
}

void VirtualCamera::SetPriority(int aPriority) {
    // Must compare before the new value is stored. Lowering or repeating a priority keeps the old
    // number, and an inactive camera gets a new one when it is enabled.
    if (aPriority > _priority && IsActiveAndEnabled())
        _liveSequence = VirtualCameraRegistry::Of(GetWorld()).NextLiveSequence();
    _priority = aPriority;
}

void VirtualCamera::OnEnable() {
    VirtualCameraRegistry& registry = VirtualCameraRegistry::Of(GetWorld());
    registry.Add(*this);
    _liveSequence = registry.NextLiveSequence();
    // The pose may be stale after a time disabled, so the next update jumps instead of gliding
    // across the gap.
    _snapNext = true;
}

void VirtualCamera::OnDisable() { VirtualCameraRegistry::Of(GetWorld()).Remove(*this); }

CameraShot VirtualCamera::Shot() const {
    const Transform& t = GetTransform();
    CameraShot shot;
    shot.position = t.Position();
    shot.rotation = t.Rotation();
    shot.fieldOfView = fieldOfView;
    if (const Transform* target = lookAt.Get()) {
        shot.hasLookAt = true;
        // The target's point itself, not where the damped rotation is aiming at the moment.
        shot.lookAtPoint = target->Position() + lookAtOffset;
    }
    return shot;
}

void VirtualCamera::UpdateShot(float aDeltaSeconds) {
    Transform& self = GetTransform();
    const bool snap = _snapNext;
    // Spent by this update even when there is no target to snap to.
    _snapNext = false;
    if (const Transform* target = follow.Get()) {
        Quaternion frame = followSpace == FollowSpace::World ? Quaternion::Identity() : Heading(*target);
        Vector3 wanted = target->Position() + frame * followOffset;
        float blend = snap ? 1.0f : DampingBlend(followDamping, aDeltaSeconds);
        self.SetPosition(Vector3::LerpUnclamped(self.Position(), wanted, blend));
    }
    if (const Transform* target = lookAt.Get()) {
        // Measured from the position just set above, so the aim fits where the camera now stands;
        // following has to come first.
        Vector3 direction = target->Position() + lookAtOffset - self.Position();
        // With the camera practically on the point there is no direction, so the rotation is kept.
        if (direction.SqrMagnitude() > 1e-8f) {
            Quaternion wanted = Quaternion::LookRotation(direction.Normalized());
            float blend = snap ? 1.0f : DampingBlend(lookAtDamping, aDeltaSeconds);
            self.SetRotation(Quaternion::Slerp(self.Rotation(), wanted, blend));
        }
    }
}

VirtualCameraRegistry& VirtualCameraRegistry::Of(World& aWorld) {
    if (auto* registry = aWorld.GetModule<VirtualCameraRegistry>()) return *registry;
    return aWorld.AddModule<VirtualCameraRegistry>();
}

void VirtualCameraRegistry::Add(VirtualCamera& aCamera) {
    // Guards against a double entry, which would update the camera twice a frame.
    if (std::find(_cameras.begin(), _cameras.end(), &aCamera) == _cameras.end()) _cameras.push_back(&aCamera);
}

void VirtualCameraRegistry::Remove(VirtualCamera& aCamera) { std::erase(_cameras, &aCamera); }

} // namespace Engine
