/*
 * Plays the recoil of a cross-hair. ShotAnimation stamps the start time and throws the parts out,
 * and OnUpdate then places them by the curve on each frame until the duration has passed. They
 * share _time and _isAnimate, so an update between shots returns at once.
 */
#include "game/ui/Tutorial/CrossChair.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/FieldList.h"
#include "game/ui/widgets/TemplateFault.h"

namespace Velqor {

void CrossChair::Item::Fields(Engine::FieldList<Item>& aFields) {
    aFields.Add("transform", &Item::transform).Add("defaultPos", &Item::defaultPos).Add("outPos", &Item::outPos);
}

void CrossChair::Fields(Engine::FieldList<CrossChair>& aFields) {
    aFields.Add("animationCurve", &CrossChair::animationCurve)
        .Add("animationTime", &CrossChair::animationTime)
        .Add("items", &CrossChair::items);
}

void CrossChair::ShotAnimation() {
    _time = Engine::Time::Current().TimeSinceStart();
    _isAnimate = true;
    for (Item& item : items)
        if (item.transform) item.transform->SetLocalPosition(item.outPos);
}

void CrossChair::OnUpdate() {
    if (!_isAnimate) return;
    const float elapsed = static_cast<float>(Engine::Time::Current().TimeSinceStart() - _time);
    // A zero duration springs back at once.
    const float factor = std::clamp(animationCurve.Evaluate(ElapsedShare(elapsed, animationTime)), 0.0f, 1.0f);
    for (Item& item : items)
        if (item.transform)
            item.transform->SetLocalPosition(Engine::Vector3::LerpUnclamped(item.outPos, item.defaultPos, factor));
    // Tested after the parts are placed, so the finishing frame still moves them: with
    // animationTime 0.2, a frame at 0.25 evaluates the curve at 1.25 and then stops.
    if (elapsed > animationTime || animationTime <= 0.0f) _isAnimate = false;
}

} // namespace Velqor
