/*
 * Slides the lobby's two panels in and out while the whole view fades. Show and Hide each start
 * three tweens, one per panel and one for alpha, and first kill the ones held in the same handles.
 * Every position is worked out from the view's and the panels' heights at the time of the call.
 * UpdateVisual sets the resting places directly, on creation and after each resize.
 */
#include "game/ui/Lobby/LobbyView.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/scene/FieldList.h"
#include "framework/inject/ZelInject.h"
#include "game/ui/widgets/PanelPlaces.h"
#include "game/ui/widgets/UIWidgetExtension.h"

namespace Velqor {

namespace {
// The bottom panel at rest: its lower edge 20 units below the view's.
Engine::Vector3 BottomRest(float aViewHeight, const Engine::UIWidget& aPanel) {
    // For a view 800 high and a panel 200 high: 100 - 400 - 20 = -320, which puts the panel's
    // lower edge at -420 against the view's -400.
    return {0.0f, aPanel.Height() / 2.0f - aViewHeight / 2.0f - 20.0f, 0.0f};
}
// The bottom panel hidden: just below the view's lower edge.
Engine::Vector3 BottomBelow(float aViewHeight, const Engine::UIWidget& aPanel) {
    // With the same 800 and 200 this gives -500, so the panel's upper edge just meets the view's
    // lower edge at -400.
    return {0.0f, -aViewHeight / 2.0f - aPanel.Height() / 2.0f, 0.0f};
}
} // namespace

void LobbyView::Fields(Engine::FieldList<LobbyView>& aFields) {
    aFields.Add("top", &LobbyView::top).Add("bottom", &LobbyView::bottom).Add("levelValue", &LobbyView::levelValue);
}

void LobbyView::Bind(Zelkit::Inject::Members<LobbyView>& aMembers) { aMembers.Field(&LobbyView::ResizeScreenHandler); }

void LobbyView::OnCreate() {
    UIElement::OnCreate();
    Zelkit::Inject::ZelInject::InjectMono(this);
    if (Velqor::ResizeScreenHandler* handler = ResizeScreenHandler.Get()) {
        handler->EventResized.Add(this, &LobbyView::UpdateVisual);
        UpdateVisual({handler->Width(), handler->Height()}, handler->Scale());
    } else {
        UpdateVisual({}, 0.0f);
    }
}

void LobbyView::OnDestroy() {
    if (Velqor::ResizeScreenHandler* handler = ResizeScreenHandler.Get())
        handler->EventResized.Remove(this, &LobbyView::UpdateVisual);
    UIElement::OnDestroy();
}

void LobbyView::SetCurrentLevel(int aLevel) {
    _currentLevel = aLevel;
    if (Engine::UILabel* label = levelValue.Get()) label->SetText(fmt::format("Level {0}", aLevel));
}

bool LobbyView::HasPanels() {
    return !_noPanels.Check(!top || !bottom, "Lobby `" + GetGameObject().Name() + "` needs its top and bottom panels.",
                            this);
}

float LobbyView::ViewHeight() {
    Engine::UIWidget* widget = Widget();
    // Without a widget the height counts as 0, and the panels are then placed around the view's
    // centre.
    return widget ? static_cast<float>(widget->Height()) : 0.0f;
}

LobbyView& LobbyView::Show() {
    // Comes before the panel check, so a lobby that lacks a panel still appears, only without its
    // slide.
    SetActive(true);
    if (!HasPanels()) return *this;
    const float hv = ViewHeight();
    Engine::UIWidget& topPanel = *top;
    Engine::UIWidget& bottomPanel = *bottom;
    _tweenBottom.Kill();
    _tweenBottom = UIWidgetExtension::DoPosition(bottomPanel, BottomBelow(hv, bottomPanel), BottomRest(hv, bottomPanel),
                                                 kSlideTime)
                       .SetEase(Engine::Ease::OutCubic);
    _tweenTop.Kill();
    // Starts just above the view and rests with the upper edge 10 units past it: a view 800 high
    // and a panel 100 high go from 450 to 360.
    _tweenTop = UIWidgetExtension::DoPosition(topPanel, {0.0f, topPanel.Height() / 2.0f + hv / 2.0f, 0.0f},
                                              {0.0f, hv / 2.0f - topPanel.Height() / 2.0f + 10.0f, 0.0f}, kSlideTime)
                    .SetEase(Engine::Ease::OutCubic);
    // Hide's fade ends by deactivating the view; left running, it would switch off a lobby that
    // has just been shown again.
    _tweenAlpha.Kill();
    if (Engine::UIWidget* widget = Widget())
        _tweenAlpha = UIWidgetExtension::DoAlpha(*widget, 0.0f, 1.0f, kSlideTime).SetEase(Engine::Ease::OutSine);
    return *this;
}

LobbyView& LobbyView::Hide() {
    // With no slide to play there is nothing to wait for, so the view goes inactive at once.
    if (!HasPanels()) {
        SetActive(false);
        return *this;
    }
    const float hv = ViewHeight();
    Engine::UIWidget& topPanel = *top;
    Engine::UIWidget& bottomPanel = *bottom;
    _tweenBottom.Kill();
    _tweenBottom =
        UIWidgetExtension::DoPosition(bottomPanel, BottomBelow(hv, bottomPanel), kSlideTime).SetEase(Engine::Ease::OutCubic);
    _tweenTop.Kill();
    _tweenTop = UIWidgetExtension::DoPosition(topPanel, {0.0f, hv / 2.0f + topPanel.Height() / 2.0f, 0.0f}, kSlideTime)
                    .SetEase(Engine::Ease::OutCubic);
    _tweenAlpha.Kill();
    // The view stays active until the fade completes. The slides take the same kSlideTime, so they
    // can play out before it is switched off.
    if (Engine::UIWidget* widget = Widget())
        _tweenAlpha = UIWidgetExtension::DoAlpha(*widget, 0.0f, kSlideTime).SetEase(Engine::Ease::OutCubic).OnComplete([this] {
            SetActive(false);
        });
    return *this;
}

void LobbyView::UpdateVisual(Engine::Vector2, float) {
    // Leaves quietly, since HasPanels does the reporting when the view is shown or hidden.
    if (!top || !bottom) return;
    const float hv = ViewHeight();
    bottom->GetTransform().SetLocalPosition(BottomRest(hv, *bottom));
    Engine::UIWidget* view = Widget();
    if (view) top->GetTransform().SetLocalPosition(TopPanelRest(*view, *top));
}

} // namespace Velqor
