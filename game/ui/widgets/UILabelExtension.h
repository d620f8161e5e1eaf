#pragma once
// The widget tween helpers for label widgets: fade, move and scale, each returning the started tween.
// The two-value forms write the start value at once.
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UILabel.h"

namespace Velqor {

class UILabelExtension {
public:
    UILabelExtension() = delete;

    static Engine::TweenHandle DoAlpha(Engine::UILabel& aTarget, float aAlpha, float aDuration);
    static Engine::TweenHandle DoAlpha(Engine::UILabel& aTarget, float aFromAlpha, float aToAlpha, float aDuration);
    static Engine::TweenHandle DoPosition(Engine::UILabel& aTarget, Engine::Vector3 aPosition, float aDuration);
    static Engine::TweenHandle DoPosition(Engine::UILabel& aTarget, Engine::Vector3 aFromPosition, Engine::Vector3 aToPosition,
                                          float aDuration);
    static Engine::TweenHandle DoScale(Engine::UILabel& aTarget, Engine::Vector3 aScale, float aDuration);
    static Engine::TweenHandle DoScale(Engine::UILabel& aTarget, Engine::Vector3 aFromScale, Engine::Vector3 aToScale,
                                       float aDuration);
};

} // namespace Velqor
