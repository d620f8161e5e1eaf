#pragma once
// Tweens of a transform's local position and local scale from their current values, bound to the
// transform so that they end with its object. Shared by the widget tween helpers and the button.
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace Velqor {

Engine::TweenHandle TweenLocalPosition(Engine::Transform& aTransform, Engine::Vector3 aPosition, float aDuration);
Engine::TweenHandle TweenLocalScale(Engine::Transform& aTransform, Engine::Vector3 aScale, float aDuration);

} // namespace Velqor
