#pragma once
// The widget tween helpers for the game's button: the alpha goes through the trigger's `Alpha`
// (which initializes it first), position and scale through its transform directly. Each returns the
// started tween; the two-value forms write the start value at once.
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "game/ui/widgets/UIButtonTrigger.h"

namespace Velqor {

class UIButtonTriggerExtension {
public:
    UIButtonTriggerExtension() = delete;

    static Engine::TweenHandle DoAlpha(UIButtonTrigger& aTarget, float aAlpha, float aDuration);
    static Engine::TweenHandle DoAlpha(UIButtonTrigger& aTarget, float aFromAlpha, float aToAlpha, float aDuration);
    static Engine::TweenHandle DoPosition(UIButtonTrigger& aTarget, Engine::Vector3 aPosition, float aDuration);
    static Engine::TweenHandle DoPosition(UIButtonTrigger& aTarget, Engine::Vector3 aFromPosition,
                                          Engine::Vector3 aToPosition, float aDuration);
    static Engine::TweenHandle DoScale(UIButtonTrigger& aTarget, Engine::Vector3 aScale, float aDuration);
    static Engine::TweenHandle DoScale(UIButtonTrigger& aTarget, Engine::Vector3 aFromScale, Engine::Vector3 aToScale,
                                       float aDuration);
};

} // namespace Velqor
