/*
 * Keeps a per-world list of enabled cameras and converts points between world, viewport and
 * screen. Enabling a camera puts it in the world's registry and disabling takes it out, and the
 * main camera is looked up in that list. A world point goes through the view matrix, then the
 * projection, then the divide by w; the way back is worked out from the field of view and aspect
 * without inverting a matrix.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/scene/FieldList.h"

namespace Engine {

void Camera::Fields(FieldList<Camera>& aFields) {
    aFields.Add("fieldOfView", &Camera::fieldOfView)
        .Add("nearClipPlane", &Camera::nearClipPlane)
        .Add("farClipPlane", &Camera::farClipPlane);
}

Camera* Camera::Main() {
    // Only looks the registry up and doesn't add one, so with no current world or no registry yet
    // the answer is null.
    World* world = World::TryCurrent();
    const CameraRegistry* registry = world ? world->GetModule<CameraRegistry>() : nullptr;
    if (!registry) return nullptr;
    // The first object in creation order: the lowest instance id.
    Camera* main = nullptr;
    // The list is in enabling order, not creation order, so the loop can't stop at the first
    // tagged camera.
    for (Camera* camera : registry->Cameras())
        if (camera->CompareTag("MainCamera") &&
            (!main || camera->GetGameObject().InstanceId() < main->GetGameObject().InstanceId()))
            main = camera;
    return main;
}

void Camera::OnEnable() { CameraRegistry::Of(GetWorld()).Add(*this); }

void Camera::OnDisable() { CameraRegistry::Of(GetWorld()).Remove(*this); }

CameraRegistry& CameraRegistry::Of(World& aWorld) {
    if (auto* registry = aWorld.GetModule<CameraRegistry>()) return *registry;
    return aWorld.AddModule<CameraRegistry>();
}

void CameraRegistry::Add(Camera& aCamera) {
    // The search keeps a camera from being listed twice.
    if (std::find(_cameras.begin(), _cameras.end(), &aCamera) == _cameras.end()) _cameras.push_back(&aCamera);
}

void CameraRegistry::Remove(Camera& aCamera) { std::erase(_cameras, &aCamera); }

float Camera::Aspect() const {
    const World& world = GetWorld();
    return static_cast<float>(world.ScreenWidth()) / static_cast<float>(world.ScreenHeight());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Scale does not belong in a view.
    return Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One()).Inverse();
}

Vector3 Camera::WorldToViewportPoint(Vector3 aWorldPoint) const {
    Vector3 view = ViewMatrix().MultiplyPoint(aWorldPoint);
    Vector4 clip = ProjectionMatrix() * Vector4(view, 1.0f);
    // Dividing by a w this close to zero would blow up, so the point is given as the screen centre
    // with its real depth.
    if (std::fabs(clip.w) < 1e-6f) return {0.5f, 0.5f, view.z};
    // Maps -1..1 to 0..1: a divided x of 0.5 becomes 0.75.
    return {(clip.x / clip.w) * 0.5f + 0.5f, (clip.y / clip.w) * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 aViewportPoint) const {
    // Half the view's height at depth 1. With 60 degrees it is about 0.577, so at depth 10 a
    // viewport y of 1 lies 5.77 units above the axis and 0.5 lies on it.
    float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    float depth = aViewportPoint.z;
    Vector3 view{(aViewportPoint.x * 2.0f - 1.0f) * tanHalf * Aspect() * depth,
                 (aViewportPoint.y * 2.0f - 1.0f) * tanHalf * depth, depth};
    const Transform& t = GetTransform();
    // Rotation and position only, to match ViewMatrix, which leaves scale out.
    return t.Position() + t.Rotation() * view;
}

Vector3 Camera::WorldToScreenPoint(Vector3 aWorldPoint) const {
    Vector3 v = WorldToViewportPoint(aWorldPoint);
    const World& world = GetWorld();
    return {v.x * static_cast<float>(world.ScreenWidth()), v.y * static_cast<float>(world.ScreenHeight()), v.z};
}

} // namespace Engine
