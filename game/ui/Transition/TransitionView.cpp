/*
 * Fades the full-screen cover in and out with a single tween handle, so each new request first
 * stops the fade in progress. A completed fade raises its event and then runs the stored one-shot
 * callback. Without a widget no fade starts, so no completion follows.
 */
#include "game/ui/Transition/TransitionView.h"

#include <utility>

#include "game/ui/screens/OneShot.h"
#include "game/ui/widgets/UIWidgetExtension.h"

namespace Velqor {

TransitionView& TransitionView::Show(float aDelay) {
    SetActive(true);
    _tweenAlpha.Kill();
    Engine::UIWidget* widget = Widget();
    if (!widget) return *this;
    // The delay adds to the fade time: with aDelay 0.5 the completion comes after about 0.75 s.
    _tweenAlpha = UIWidgetExtension::DoAlpha(*widget, 0.0f, 1.0f, kFadeTime)
                      .SetDelay(aDelay)
                      .SetEase(Engine::Ease::OutCubic)
                      .OnComplete([this] { ShowCompleted(); });
    return *this;
}

TransitionView& TransitionView::Hide() {
    _tweenAlpha.Kill();
    Engine::UIWidget* widget = Widget();
    if (!widget) return *this;
    _tweenAlpha = UIWidgetExtension::DoAlpha(*widget, 0.0f, kFadeTime)
                      .SetEase(Engine::Ease::OutCubic)
                      .OnComplete([this] { HideCompleted(); });
    return *this;
}

TransitionView& TransitionView::ShowImmediately() {
    _tweenAlpha.Kill();
    SetActive(true);
    SetAlpha(1.0f);
    return *this;
}

TransitionView& TransitionView::OnShowComplete(TransitionDelegate aCallback) {
    _showFinishCallback = std::move(aCallback);
    return *this;
}

TransitionView& TransitionView::OnHideComplete(TransitionDelegate aCallback) {
    _hideFinishCallback = std::move(aCallback);
    return *this;
}

void TransitionView::ShowCompleted() {
    EventShowComplete.Invoke();
    RunOnce(_showFinishCallback);
}

void TransitionView::HideCompleted() {
    // Switched off before the event and the callback, so a handler that calls Show again is not
    // undone by this line.
    SetActive(false);
    EventHideComplete.Invoke();
    RunOnce(_hideFinishCallback);
}

} // namespace Velqor
