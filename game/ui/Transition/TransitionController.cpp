/*
 * Drives the transition cover through a TransitionView and passes its completions on to the
 * controller's own events and callbacks. Show and Hide hand the view a one-shot that leads back to
 * a handler here; when the fade completes, that handler raises the event and then runs the
 * callback stored by the caller. ShowImmediately registers nothing and so reports nothing. Without
 * a view these calls have no effect, though callbacks are still stored.
 */
#include "game/ui/Transition/TransitionController.h"

#include <utility>

#include "framework/inject/ZelInject.h"
#include "framework/logging/Z.h"
#include "game/shell/Game.h"
#include "game/ui/screens/OneShot.h"
#include "game/ui/screens/ScreenView.h"

namespace Velqor {

void TransitionController::Bind(Zelkit::Inject::Members<TransitionController>& aMembers) {
    aMembers.Property(&TransitionController::SetGame);
}

void TransitionController::SetGame(Velqor::Game* aGame) { _game = aGame; }

void TransitionController::AddedToEngine() {
    // Injection calls SetGame, and the next line needs the game to find the UI root. Without a
    // game the view is created with a null root.
    Zelkit::Inject::ZelInject::Inject(*this);
    _view = CreateScreenView<TransitionView>(kViewPath, _game ? _game->UiRoot() : nullptr);
}

void TransitionController::RemovedFromEngine() {
    // The view's one-shots capture this controller as a bare pointer, so they are cleared while
    // the view can still be reached.
    if (TransitionView* view = _view.Get()) view->OnShowComplete(nullptr).OnHideComplete(nullptr);
    DestroyScreenView(_view);
    _finishShowingCallback = nullptr;
    _finishHidingCallback = nullptr;
    _game.Reset();
}

TransitionController& TransitionController::Show(float aDelay) {
    // The view gets a call to the handler, not the caller's callback. The callback is read only
    // when the fade completes, so Show(0.0f).OnShowComplete(...) works in that order.
    if (TransitionView* view = _view.Get()) view->OnShowComplete([this] { ShowCompleteHandler(); }).Show(aDelay);
    return *this;
}

void TransitionController::Hide() {
    if (TransitionView* view = _view.Get()) view->OnHideComplete([this] { HideCompleteHandler(); }).Hide();
}

TransitionController& TransitionController::ShowImmediately() {
    if (TransitionView* view = _view.Get()) view->ShowImmediately();
    return *this;
}

TransitionController& TransitionController::OnShowComplete(TransitionControllerDelegate aCallback) {
    _finishShowingCallback = std::move(aCallback);
    return *this;
}

TransitionController& TransitionController::OnHideComplete(TransitionControllerDelegate aCallback) {
    _finishHidingCallback = std::move(aCallback);
    return *this;
}

void TransitionController::ShowCompleteHandler() {
    EventShowComplete.Invoke();
    RunOnce(_finishShowingCallback);
}

void TransitionController::HideCompleteHandler() {
    EventHideComplete.Invoke();
    RunOnce(_finishHidingCallback);
}

PreloaderView* TransitionController::FindPreloader() const {
    TransitionView* view = _view.Get();
    PreloaderView* preloader = view ? view->preloader.Get() : nullptr;
    // The condition describes the fault, so this reports when there is no preloader, which
    // includes having no view. Callers then skip their work.
    Zelkit::Core::Z::Assert(preloader == nullptr, "No preloader in the Transition screen.", "TransitionController");
    return preloader;
}

TransitionController& TransitionController::ShowPreloader(bool aVisible) {
    if (PreloaderView* preloader = FindPreloader()) aVisible ? preloader->Show(true) : preloader->Hide(true);
    return *this;
}

TransitionController& TransitionController::ShowPreloaderImmediately(bool aVisible) {
    if (PreloaderView* preloader = FindPreloader()) aVisible ? preloader->Show(false) : preloader->Hide(false);
    return *this;
}

} // namespace Velqor
