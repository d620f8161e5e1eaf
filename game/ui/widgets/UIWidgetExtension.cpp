/*
 * Builds the tweens behind a widget's fade, move and scale. A fade runs through the widget's own
 * alpha getter and setter, while moves and scales go to the transform tween helpers and act in
 * local space. The two-value forms write the start value first and then start the same tween as
 * the one-value forms.
 */
#include "game/ui/widgets/UIWidgetExtension.h"

#include "engine/core/Transform.h"
#include "game/ui/widgets/TransformTweens.h"

namespace Velqor {

using Engine::TweenHandle;
using Engine::Vector3;

TweenHandle UIWidgetExtension::DoAlpha(Engine::UIWidget& aTarget, float aAlpha, float aDuration) {
    // The lambdas copy this pointer and do not keep the widget alive, so the tween must be tied to
    // the widget with SetTarget below.
    Engine::UIWidget* widget = &aTarget;
    return Engine::Tween::To([widget] { return widget->Alpha(); }, [widget](float aValue) { widget->SetAlpha(aValue); },
                             aAlpha, aDuration)
        .SetTarget(aTarget);  // ends with the widget
}

TweenHandle UIWidgetExtension::DoAlpha(Engine::UIWidget& aTarget, float aFromAlpha, float aToAlpha, float aDuration) {
    // Comes first, so the getter already reports aFromAlpha when the tween reads it.
    aTarget.SetAlpha(aFromAlpha);
    return DoAlpha(aTarget, aToAlpha, aDuration);
}

TweenHandle UIWidgetExtension::DoPosition(Engine::UIWidget& aTarget, Vector3 aPosition, float aDuration) {
    return TweenLocalPosition(aTarget.GetTransform(), aPosition, aDuration);
}

TweenHandle UIWidgetExtension::DoPosition(Engine::UIWidget& aTarget, Vector3 aFromPosition, Vector3 aToPosition,
                                          float aDuration) {
    aTarget.GetTransform().SetLocalPosition(aFromPosition);
    return TweenLocalPosition(aTarget.GetTransform(), aToPosition, aDuration);
}

TweenHandle UIWidgetExtension::DoScale(Engine::UIWidget& aTarget, Vector3 aScale, float aDuration) {
    return TweenLocalScale(aTarget.GetTransform(), aScale, aDuration);
}

TweenHandle UIWidgetExtension::DoScale(Engine::UIWidget& aTarget, Vector3 aFromScale, Vector3 aToScale, float aDuration) {
    aTarget.GetTransform().SetLocalScale(aFromScale);
    return TweenLocalScale(aTarget.GetTransform(), aToScale, aDuration);
}

} // namespace Velqor
