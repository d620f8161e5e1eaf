/*
 * Plays a popup in two stages chained by tween callbacks: Show fades it in while it rises from
 * -100 to 0, then Rested lifts it by 25 more while it fades out. _isAnimate stays set across both
 * stages and turns away further Show calls.
 */
#include "game/ui/PopupNotify/PopupNotifyView.h"

#include "engine/core/GameObject.h"
#include "framework/logging/Z.h"
#include "game/ui/widgets/UIWidgetExtension.h"

namespace Velqor {

PopupNotifyView& PopupNotifyView::Show() {
    if (_isAnimate) return *this;
    Engine::UIWidget* moving = container.Get();
    if (!moving || !description) {
        // Reports the missing parts once per view; _isAnimate stays false, so a later Show tries
        // again.
        if (!_toldIncomplete)
            Zelkit::Core::Z::Assert(true, "Popup `" + GetGameObject().Name() + "` needs its container and description.",
                                    "PopupNotifyView", this);
        _toldIncomplete = true;
        return *this;
    }
    _tweenAlpha.Kill();
    _tweenAlpha = UIWidgetExtension::DoAlpha(*moving, 0.0f, 1.0f, 0.25f).SetEase(Engine::Ease::OutSine);
    _tweenPosition.Kill();
    _tweenPosition = UIWidgetExtension::DoPosition(*moving, {0.0f, -100.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.5f)
                         .OnComplete([this] { Rested(); });
    _isAnimate = true;
    return *this;
}

void PopupNotifyView::Rested() {
    Engine::UIWidget* moving = container.Get();
    if (!moving) return;
    _tweenPosition = UIWidgetExtension::DoPosition(*moving, {0.0f, 25.0f, 0.0f}, 0.25f).SetEase(Engine::Ease::InSine);
    _tweenAlpha = UIWidgetExtension::DoAlpha(*moving, 0.0f, 0.25f).OnComplete([this] {
        // Cleared before the event, so a listener already sees the view as idle.
        _isAnimate = false;
        EventComplete.Invoke();
    });
}

PopupNotifyView& PopupNotifyView::SetDescription(const std::string& aValue) {
    if (Engine::UILabel* label = description.Get()) label->SetText(aValue);
    return *this;
}

} // namespace Velqor
