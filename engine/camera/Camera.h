#pragma once
// The real 3D camera: perspective projection and conversions between world and viewport.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/WorldModule.h"
#include "engine/math/Matrix4x4.h"

namespace Engine {

template <class T>
class FieldList;

class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    static void Fields(FieldList<Camera>& aFields);

    // The enabled camera on the first active object tagged "MainCamera", or null. It looks through
    // the enabled cameras only, not every object, as the renderer asks every frame.
    static Camera* Main();

    void OnEnable() override;
    void OnDisable() override;

    // Width over height of the screen the camera draws to.
    float Aspect() const;
    Matrix4x4 ProjectionMatrix() const;
    Matrix4x4 ViewMatrix() const;
    // x and y run 0..1 across the screen from the bottom-left; z is the depth along the view in world units.
    Vector3 WorldToViewportPoint(Vector3 aWorldPoint) const;
    // The inverse: a viewport point at depth z back to the world.
    Vector3 ViewportToWorldPoint(Vector3 aViewportPoint) const;
    // Pixels with the origin at the bottom-left.
    Vector3 WorldToScreenPoint(Vector3 aWorldPoint) const;
};

// The world's enabled cameras, in the order they were enabled.
class CameraRegistry final : public WorldModule {
public:
    // The world's registry, added on first use.
    static CameraRegistry& Of(World& aWorld);

    void Add(Camera& aCamera);
    void Remove(Camera& aCamera);
    const std::vector<Camera*>& Cameras() const { return _cameras; }

private:
    std::vector<Camera*> _cameras;
};

} // namespace Engine
