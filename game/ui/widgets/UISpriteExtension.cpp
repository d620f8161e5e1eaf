/*
 * Hands each sprite fade, move and scale to the widget helper of the same name with the arguments
 * unchanged, so the tween returned is the one that helper started, and any change to how widgets
 * tween reaches sprites as well.
 */
#include "game/ui/widgets/UISpriteExtension.h"

#include "game/ui/widgets/UIWidgetExtension.h"

namespace Velqor {

using Engine::TweenHandle;
using Engine::Vector3;

// A sprite is a widget: the widget helpers do the work.

TweenHandle UISpriteExtension::DoAlpha(Engine::UISprite& aTarget, float aAlpha, float aDuration) {
    return UIWidgetExtension::DoAlpha(aTarget, aAlpha, aDuration);
}

TweenHandle UISpriteExtension::DoAlpha(Engine::UISprite& aTarget, float aFromAlpha, float aToAlpha, float aDuration) {
    // The fourth argument selects the widget overload that writes aFromAlpha before its tween
    // starts; the three-argument call above leaves the present alpha as it is.
    return UIWidgetExtension::DoAlpha(aTarget, aFromAlpha, aToAlpha, aDuration);
}

TweenHandle UISpriteExtension::DoPosition(Engine::UISprite& aTarget, Vector3 aPosition, float aDuration) {
    return UIWidgetExtension::DoPosition(aTarget, aPosition, aDuration);
}

TweenHandle UISpriteExtension::DoPosition(Engine::UISprite& aTarget, Vector3 aFromPosition, Vector3 aToPosition, float aDuration) {
    return UIWidgetExtension::DoPosition(aTarget, aFromPosition, aToPosition, aDuration);
}

TweenHandle UISpriteExtension::DoScale(Engine::UISprite& aTarget, Vector3 aScale, float aDuration) {
    return UIWidgetExtension::DoScale(aTarget, aScale, aDuration);
}

TweenHandle UISpriteExtension::DoScale(Engine::UISprite& aTarget, Vector3 aFromScale, Vector3 aToScale, float aDuration) {
    return UIWidgetExtension::DoScale(aTarget, aFromScale, aToScale, aDuration);
}

} // namespace Velqor
