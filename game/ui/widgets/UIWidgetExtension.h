#pragma once
// Starts a fade, a move or a scale of a UI widget with the tweening library and returns the tween,
// for the caller to chain an ease, a delay or a callback on. The two-value forms write the start
// value at once, so it shows even while the tween waits on a delay. No operation stops a tween
// already running on the same target.
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIWidget.h"

namespace Velqor {

class UIWidgetExtension {
public:
    UIWidgetExtension() = delete;

    static Engine::TweenHandle DoAlpha(Engine::UIWidget& aTarget, float aAlpha, float aDuration);
    static Engine::TweenHandle DoAlpha(Engine::UIWidget& aTarget, float aFromAlpha, float aToAlpha, float aDuration);
    // Local position and local scale of the widget's transform.
    static Engine::TweenHandle DoPosition(Engine::UIWidget& aTarget, Engine::Vector3 aPosition, float aDuration);
    static Engine::TweenHandle DoPosition(Engine::UIWidget& aTarget, Engine::Vector3 aFromPosition,
                                          Engine::Vector3 aToPosition, float aDuration);
    static Engine::TweenHandle DoScale(Engine::UIWidget& aTarget, Engine::Vector3 aScale, float aDuration);
    static Engine::TweenHandle DoScale(Engine::UIWidget& aTarget, Engine::Vector3 aFromScale, Engine::Vector3 aToScale,
                                       float aDuration);
};

} // namespace Velqor
