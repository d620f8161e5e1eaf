/*
 * Blends two camera shots. Position and field of view are interpolated directly. When both shots
 * frame a point, the rotation is rebuilt as an aim at the moving point plus a blend of how far
 * each shot was off its own aim.
 */
#include "engine/camera/CameraShot.h"

#include "engine/math/Mathf.h"

namespace Engine {

namespace {
// The shot's rotation relative to aiming straight at its point (what damping left it from the aim).
bool AimResidual(const CameraShot& aShot, Quaternion& aResidual) {
    Vector3 direction = aShot.lookAtPoint - aShot.position;
    // Closer than about 0.0001 units there is no usable direction to aim along.
    if (direction.SqrMagnitude() < 1e-8f) return false;
    aResidual = Quaternion::Inverse(Quaternion::LookRotation(direction.Normalized())) * aShot.rotation;
    return true;
}
} // namespace

CameraShot CameraShot::Lerp(const CameraShot& a, const CameraShot& b, float t) {
    CameraShot out;
    out.position = Vector3::Lerp(a.position, b.position, t);
    out.fieldOfView = Mathf::Lerp(a.fieldOfView, b.fieldOfView, t);
    out.rotation = Quaternion::Slerp(a.rotation, b.rotation, t);
    if (!a.hasLookAt || !b.hasLookAt) return out;
    out.hasLookAt = true;
    out.lookAtPoint = Vector3::Lerp(a.lookAtPoint, b.lookAtPoint, t);
    Quaternion residualA;
    Quaternion residualB;
    Vector3 direction = out.lookAtPoint - out.position;
    // Without a direction for all three aims, the plain slerp set above stands.
    if (direction.SqrMagnitude() < 1e-8f || !AimResidual(a, residualA) || !AimResidual(b, residualB)) return out;
    // Aim first, residual second, the reverse of how AimResidual splits them, so t of 0 or 1 gives
    // back that shot's own rotation.
    out.rotation = Quaternion::LookRotation(direction.Normalized()) * Quaternion::Slerp(residualA, residualB, t);
    return out;
}

} // namespace Engine
