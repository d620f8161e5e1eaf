/*
 * Animates the container's position and alpha with two tweens whose handles are kept, so that
 * reversing direction stops the running pair before the next one starts.
 */
#include "game/ui/InGame/HudPart.h"

#include "engine/core/GameObject.h"
#include "engine/scene/FieldList.h"
#include "game/ui/widgets/UIWidgetExtension.h"

namespace Velqor {

namespace {
constexpr Engine::Vector3 kRaised{0.0f, 60.0f, 0.0f};
constexpr float kDuration = 0.25f;
} // namespace

void HudPart::Fields(Engine::FieldList<HudPart>& aFields) { aFields.Add("container", &HudPart::container); }

void HudPart::SlideIn() {
    GetGameObject().SetActive(true);
    Engine::UIWidget* widget = container.Get();
    // Without a container the part is still activated, just not animated.
    if (!widget) return;
    _tweenPosition.Kill();
    _tweenPosition = UIWidgetExtension::DoPosition(*widget, kRaised, {}, kDuration).SetEase(Engine::Ease::OutSine);
    _tweenAlpha.Kill();
    _tweenAlpha = UIWidgetExtension::DoAlpha(*widget, 0.0f, 1.0f, kDuration).SetEase(Engine::Ease::OutSine);
}

void HudPart::SlideOut() {
    Engine::UIWidget* widget = container.Get();
    // With nothing to animate, the part is switched off at once.
    if (!widget) {
        GetGameObject().SetActive(false);
        return;
    }
    _tweenPosition.Kill();
    _tweenPosition = UIWidgetExtension::DoPosition(*widget, kRaised, kDuration).SetEase(Engine::Ease::InSine);
    _tweenAlpha.Kill();
    // The callback holds a testable reference because the part may be destroyed before the fade
    // ends.
    Engine::ObjectRef<HudPart> self(this);
    _tweenAlpha = UIWidgetExtension::DoAlpha(*widget, 0.0f, kDuration).SetEase(Engine::Ease::InSine).OnComplete([self] {
        if (HudPart* part = self.Get()) part->GetGameObject().SetActive(false);
    });
}

} // namespace Velqor
