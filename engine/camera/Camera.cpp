#include "engine/camera/Camera.h"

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
    World* world = World::TryCurrent();
    if (!world) return nullptr;
    for (GameObject* object : world->FindGameObjectsWithTag("MainCamera"))
        if (auto* camera = object->GetComponent<Camera>(); camera && camera->Enabled()) return camera;
    return nullptr;
}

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
    if (std::fabs(clip.w) < 1e-6f) return {0.5f, 0.5f, view.z};
    return {(clip.x / clip.w) * 0.5f + 0.5f, (clip.y / clip.w) * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 aViewportPoint) const {
    float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    float depth = aViewportPoint.z;
    Vector3 view{(aViewportPoint.x * 2.0f - 1.0f) * tanHalf * Aspect() * depth,
                 (aViewportPoint.y * 2.0f - 1.0f) * tanHalf * depth, depth};
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * view;
}

Vector3 Camera::WorldToScreenPoint(Vector3 aWorldPoint) const {
    Vector3 v = WorldToViewportPoint(aWorldPoint);
    const World& world = GetWorld();
    return {v.x * static_cast<float>(world.ScreenWidth()), v.y * static_cast<float>(world.ScreenHeight()), v.z};
}

} // namespace Engine
