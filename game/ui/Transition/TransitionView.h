#pragma once
// The full-screen cover shown while a level is unloaded and loaded again: it fades in over 0.25 s
// (after an optional delay) and out over 0.25 s, deactivating itself at the end of a fade-out.
// A fade that is interrupted by the next Show or Hide never completes: its events and callbacks
// do not run, and a stored one-shot callback waits for the next completed fade of its kind.
#include <functional>

#include "engine/core/ObjectRef.h"
#include "engine/scene/FieldList.h"
#include "engine/tween/Tween.h"
#include "framework/core/Event.h"
#include "game/ui/Transition/PreloaderView.h"
#include "game/ui/screens/UIElement.h"

namespace Velqor {

class TransitionView : public UIElement {
public:
    using TransitionDelegate = std::function<void()>;

    static constexpr float kFadeTime = 0.25f;

    Zelkit::Event<> EventShowComplete;
    Zelkit::Event<> EventHideComplete;

    Engine::ObjectRef<PreloaderView> preloader;  // may be absent

    static void Fields(Engine::FieldList<TransitionView>& f) { f.Add("preloader", &TransitionView::preloader); }

    TransitionView& Show(float aDelay);
    TransitionView& Hide();
    // Visible and opaque at once, without completion reports; a running fade is stopped so that
    // it cannot take the cover away afterwards.
    TransitionView& ShowImmediately();
    TransitionView& OnShowComplete(TransitionDelegate aCallback);
    TransitionView& OnHideComplete(TransitionDelegate aCallback);

    bool IsFading() const { return _tweenAlpha.IsActive(); }

private:
    void ShowCompleted();
    void HideCompleted();

    TransitionDelegate _showFinishCallback;
    TransitionDelegate _hideFinishCallback;
    Engine::TweenHandle _tweenAlpha;
};

} // namespace Velqor
