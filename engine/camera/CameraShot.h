#pragma once
// What a camera shows: where it stands, where it looks and how wide.
#include "engine/math/Quaternion.h"

namespace Engine {

struct CameraShot {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60.0f;  // vertical, degrees
    // The point the shot frames, when it has one (a virtual camera's look-at target).
    bool hasLookAt = false;
    Vector3 lookAtPoint;

    // Between two shots. When both frame a point, the blend aims at the point moving between them,
    // so a subject both shots hold stays in the picture all the way; otherwise the rotation slerps.
    static CameraShot Lerp(const CameraShot& a, const CameraShot& b, float t);
};

} // namespace Engine
