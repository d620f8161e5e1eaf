#pragma once
// Where a world point shows on the UI: the camera's viewport point scaled to the UI frame (active
// height h, width ceil(h / screen height x screen width)) with the origin at the screen centre, the
// frame the overlays' views are stretched over.
#include "engine/camera/Camera.h"
#include "engine/math/Vector3.h"
#include "engine/input/Input.h"

namespace Velqor {

// (0, 0, 0) while the screen has no height (a minimised window).
Engine::Vector3 WorldToUiPosition(const Engine::Camera& aCamera, Engine::Vector3 aWorldPosition, int aActiveHeight,
                                  Engine::IntSize aScreen);

} // namespace Velqor
