/*
 * Builds both tweens the same way: a getter and a setter on the transform drive the value, and
 * SetTarget ties the tween to the transform.
 */
#include "game/ui/widgets/TransformTweens.h"

namespace Velqor {

using Engine::TweenHandle;
using Engine::Vector3;

TweenHandle TweenLocalPosition(Engine::Transform& aTransform, Vector3 aPosition, float aDuration) {
    // The lambdas run after this function has returned, so they hold a copied pointer.
    Engine::Transform* t = &aTransform;
    return Engine::Tween::To([t] { return t->LocalPosition(); }, [t](Vector3 aValue) { t->SetLocalPosition(aValue); },
                             aPosition, aDuration)
        .SetTarget(aTransform);
}

TweenHandle TweenLocalScale(Engine::Transform& aTransform, Vector3 aScale, float aDuration) {
    Engine::Transform* t = &aTransform;
    return Engine::Tween::To([t] { return t->LocalScale(); }, [t](Vector3 aValue) { t->SetLocalScale(aValue); }, aScale,
                             aDuration)
        .SetTarget(aTransform);
}

} // namespace Velqor
