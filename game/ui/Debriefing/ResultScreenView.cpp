/*
 * Animates a result screen in and out, with the same tween handles serving both directions.
 * PlayShow and PlayHide kill the running tweens before starting their own, so one can interrupt
 * the other. The top panel's tweens drive what follows: the end of its fade in runs the caller's
 * callback, and the end of its move out deactivates the view. Parts that are not assigned are
 * skipped.
 */
#include "game/ui/Debriefing/ResultScreenView.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/scene/FieldList.h"
#include "game/ui/widgets/InjectOrReport.h"
#include "game/ui/widgets/PanelPlaces.h"
#include "game/ui/widgets/UIButtonTriggerExtension.h"
#include "game/ui/widgets/UIWidgetExtension.h"

namespace Velqor {

using Engine::Ease;
using Engine::Vector3;

namespace {
constexpr float kDimAlpha = 0.5f;
constexpr Vector3 kPopupSmall{0.5f, 0.5f, 0.5f};
constexpr Vector3 kPopupFull{1.0f, 1.0f, 1.0f};
} // namespace

void ResultScreenView::Fields(Engine::FieldList<ResultScreenView>& aFields) {
    aFields.Add("top", &ResultScreenView::top)
        .Add("popup", &ResultScreenView::popup)
        .Add("background", &ResultScreenView::background)
        .Add("lblLevel", &ResultScreenView::lblLevel);
}

void ResultScreenView::Bind(Zelkit::Inject::Members<ResultScreenView>& aMembers) {
    aMembers.Field(&ResultScreenView::ResizeScreenHandler);
}

void ResultScreenView::OnCreate() {
    UIElement::OnCreate();
    InjectOrReport(*this, "ResultScreenView");
    if (ResizeScreenHandler) ResizeScreenHandler->EventResized.Add(this, &ResultScreenView::UpdateVisual);
    // Places the panel at once instead of waiting for a first resize event.
    UpdateVisual({}, 0.0f);
}

void ResultScreenView::OnDestroy() {
    if (ResizeScreenHandler) ResizeScreenHandler->EventResized.Remove(this, &ResultScreenView::UpdateVisual);
    UIElement::OnDestroy();
}

void ResultScreenView::SetLevelValue(int aValue) {
    _levelValue = aValue;
    if (lblLevel) lblLevel->SetText(fmt::format("level {0}", aValue));
}

void ResultScreenView::UpdateVisual(Engine::Vector2, float) {
    Engine::UIWidget* view = Widget();
    if (view && top) top->GetTransform().SetLocalPosition(TopPanelRest(*view, *top));
}

void ResultScreenView::PlayShow(std::function<void()> aTopShown) {
    // Timeline of the show: the background fades from 0 to 0.25 s, the top panel slides from 0 to
    // 0.5 and fades from 0.25 to 0.75, the popup runs from 0.5 to 0.75. The popup thus starts as
    // the panel comes to rest.
    _tweenBgAlpha.Kill();
    if (background) _tweenBgAlpha = UIWidgetExtension::DoAlpha(*background, 0.0f, kDimAlpha, 0.25f).SetEase(Ease::OutSine);
    _tweenPopupAlpha.Kill();
    _tweenPopupScale.Kill();
    if (popup) {
        _tweenPopupAlpha = UIWidgetExtension::DoAlpha(*popup, 0.0f, 1.0f, 0.25f).SetDelay(0.5f).SetEase(Ease::OutSine);
        _tweenPopupScale =
            UIWidgetExtension::DoScale(*popup, kPopupSmall, kPopupFull, 0.25f).SetDelay(0.5f).SetEase(Ease::OutBack);
    }
    _tweenTopAlpha.Kill();
    // A hide still under way would deactivate the view when this tween completes, so it must be
    // stopped before the screen reopens.
    _tweenTopPosition.Kill();
    Engine::UIWidget* view = Widget();
    if (top && view) {
        _tweenTopAlpha = UIWidgetExtension::DoAlpha(*top, 0.0f, 1.0f, 0.5f).SetDelay(0.25f).SetEase(Ease::OutSine);
        // The callback hangs on this tween, so without a top panel it does not run.
        if (aTopShown) _tweenTopAlpha.OnComplete(std::move(aTopShown));
        _tweenTopPosition =
            UIWidgetExtension::DoPosition(*top, TopPanelAbove(*view, *top), TopPanelRest(*view, *top), 0.5f).SetEase(Ease::OutCubic);
    }
}

void ResultScreenView::PlayHide() {
    // Timeline of the hide: the popup goes from 0 to 0.25 s, the background and top panel fade
    // from 0.25 to 0.5, and the panel moves out from 0.25 to 0.75.
    _tweenBgAlpha.Kill();
    if (background) _tweenBgAlpha = UIWidgetExtension::DoAlpha(*background, 0.0f, 0.25f).SetDelay(0.25f).SetEase(Ease::InSine);
    _tweenPopupAlpha.Kill();
    _tweenPopupScale.Kill();
    if (popup) {
        _tweenPopupAlpha = UIWidgetExtension::DoAlpha(*popup, 0.0f, 0.25f).SetEase(Ease::OutSine);
        _tweenPopupScale = UIWidgetExtension::DoScale(*popup, kPopupSmall, 0.25f).SetEase(Ease::InSine);
    }
    _tweenTopAlpha.Kill();
    _tweenTopPosition.Kill();
    Engine::UIWidget* view = Widget();
    if (!top || !view) {
        // No tween is left to end the hide, so the view goes inactive at once and the fades
        // started above are not seen.
        SetActive(false);
        return;
    }
    _tweenTopAlpha = UIWidgetExtension::DoAlpha(*top, 0.0f, 0.25f).SetDelay(0.25f).SetEase(Ease::InSine);
    Engine::ObjectRef<ResultScreenView> self(this);
    // This tween ends last, so deactivating the view on its completion cuts none of the others
    // short.
    _tweenTopPosition = UIWidgetExtension::DoPosition(*top, TopPanelAbove(*view, *top), 0.5f)
                            .SetDelay(0.25f)
                            .SetEase(Ease::InCubic)
                            .OnComplete([self] {
                                if (ResultScreenView* screen = self.Get()) screen->SetActive(false);
                            });
}

void ResultScreenView::FadeOutButton(UIButtonTrigger& aButton) {
    // The button may be destroyed during the fade, so the callback tests a reference instead of
    // using aButton.
    Engine::ObjectRef<UIButtonTrigger> button(&aButton);
    UIButtonTriggerExtension::DoAlpha(aButton, 0.0f, 0.25f).SetEase(Ease::InSine).OnComplete([button] {
        if (UIButtonTrigger* target = button.Get()) target->GetGameObject().SetActive(false);
    });
}

} // namespace Velqor
