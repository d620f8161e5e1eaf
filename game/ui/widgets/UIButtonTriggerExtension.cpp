/*
 * Offers alpha, position and scale tweens for a button, each with a form that starts from the
 * current value and one that starts from a given value. The second form writes the start value at
 * once and then tweens from it, so the button jumps there before the first tween step.
 */
#include "game/ui/widgets/UIButtonTriggerExtension.h"

#include "game/ui/widgets/TransformTweens.h"

namespace Velqor {

using Engine::TweenHandle;
using Engine::Vector3;

TweenHandle UIButtonTriggerExtension::DoAlpha(UIButtonTrigger& aTarget, float aAlpha, float aDuration) {
    // Alpha goes through the trigger and not straight to the widget, so a button without a widget
    // reads as 0 and ignores the writes.
    UIButtonTrigger* trigger = &aTarget;
    return Engine::Tween::To([trigger] { return trigger->Alpha(); }, [trigger](float aValue) { trigger->SetAlpha(aValue); },
                             aAlpha, aDuration)
        .SetTarget(aTarget);  // ends with the trigger
}

TweenHandle UIButtonTriggerExtension::DoAlpha(UIButtonTrigger& aTarget, float aFromAlpha, float aToAlpha, float aDuration) {
    aTarget.SetAlpha(aFromAlpha);
    return DoAlpha(aTarget, aToAlpha, aDuration);
}

TweenHandle UIButtonTriggerExtension::DoPosition(UIButtonTrigger& aTarget, Vector3 aPosition, float aDuration) {
    return TweenLocalPosition(aTarget.GetTransform(), aPosition, aDuration);
}

TweenHandle UIButtonTriggerExtension::DoPosition(UIButtonTrigger& aTarget, Vector3 aFromPosition, Vector3 aToPosition,
                                                 float aDuration) {
    aTarget.GetTransform().SetLocalPosition(aFromPosition);
    return TweenLocalPosition(aTarget.GetTransform(), aToPosition, aDuration);
}

TweenHandle UIButtonTriggerExtension::DoScale(UIButtonTrigger& aTarget, Vector3 aScale, float aDuration) {
    return TweenLocalScale(aTarget.GetTransform(), aScale, aDuration);
}

TweenHandle UIButtonTriggerExtension::DoScale(UIButtonTrigger& aTarget, Vector3 aFromScale, Vector3 aToScale,
                                              float aDuration) {
    aTarget.GetTransform().SetLocalScale(aFromScale);
    // The caller gets the only handle kept for this tween: OnPress kills just its own _tween, not
    // this one.
    return TweenLocalScale(aTarget.GetTransform(), aToScale, aDuration);
}

} // namespace Velqor
