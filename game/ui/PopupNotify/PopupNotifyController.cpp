/*
 * Keeps the popup's view active only while a notification plays. Show activates the view and
 * starts it, and the view's EventComplete comes back to CompleteHandler, which deactivates it
 * again. Calls made while there is no view do nothing.
 */
#include "game/ui/PopupNotify/PopupNotifyController.h"

#include "framework/inject/ZelInject.h"
#include "game/shell/Game.h"
#include "game/ui/screens/ScreenView.h"

namespace Velqor {

void PopupNotifyController::Bind(Zelkit::Inject::Members<PopupNotifyController>& aMembers) {
    aMembers.Property(&PopupNotifyController::SetGame);
}

void PopupNotifyController::SetGame(Velqor::Game* aGame) { _game = aGame; }

void PopupNotifyController::AddedToEngine() {
    // Fills _game through SetGame, which the next line needs for the view's parent.
    Zelkit::Inject::ZelInject::Inject(*this);
    _view = CreateScreenView<PopupNotifyView>(kViewPath, _game ? _game->UiRoot() : nullptr);
    if (PopupNotifyView* view = _view.Get()) view->EventComplete.Add(this, &PopupNotifyController::CompleteHandler);
}

void PopupNotifyController::RemovedFromEngine() {
    // Unsubscribes while _view still points to the view; after DestroyScreenView there would be
    // nothing to reach it through.
    if (PopupNotifyView* view = _view.Get()) view->EventComplete.Remove(this, &PopupNotifyController::CompleteHandler);
    DestroyScreenView(_view);
    _game.Reset();
}

PopupNotifyController& PopupNotifyController::SetDescription(const std::string& aValue) {
    if (PopupNotifyView* view = _view.Get()) view->SetDescription(aValue);
    return *this;
}

void PopupNotifyController::Show() {
    PopupNotifyView* view = _view.Get();
    if (!view) return;
    view->SetActive(true);
    view->Show();
}

void PopupNotifyController::CompleteHandler() {
    if (PopupNotifyView* view = _view.Get()) view->SetActive(false);
}

} // namespace Velqor
