#pragma once
// The widget tween helpers for sprite widgets: fade, move and scale, each returning the started tween.
// The two-value forms write the start value at once.
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UISprite.h"

namespace Velqor {

class UISpriteExtension {
public:
    UISpriteExtension() = delete;

    static Engine::TweenHandle DoAlpha(Engine::UISprite& aTarget, float aAlpha, float aDuration);
    static Engine::TweenHandle DoAlpha(Engine::UISprite& aTarget, float aFromAlpha, float aToAlpha, float aDuration);
    static Engine::TweenHandle DoPosition(Engine::UISprite& aTarget, Engine::Vector3 aPosition, float aDuration);
    static Engine::TweenHandle DoPosition(Engine::UISprite& aTarget, Engine::Vector3 aFromPosition, Engine::Vector3 aToPosition,
                                          float aDuration);
    static Engine::TweenHandle DoScale(Engine::UISprite& aTarget, Engine::Vector3 aScale, float aDuration);
    static Engine::TweenHandle DoScale(Engine::UISprite& aTarget, Engine::Vector3 aFromScale, Engine::Vector3 aToScale,
                                       float aDuration);
};

} // namespace Velqor
