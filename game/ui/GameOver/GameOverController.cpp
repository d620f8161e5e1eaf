/*
 * Runs the restart flow of the game-over screen as a chain of callbacks. Show loads the save,
 * writes its level number to the view and subscribes to the restart event; a click then goes
 * through RestartHandler, a short delay, ReloadBehindCover and finally LevelLoadedHandler. The
 * deferred steps hold only a weak reference and go on only while the controller and its view still
 * exist. _hasHandlers keeps the subscription single across repeated Show and Hide calls.
 */
#include "game/ui/GameOver/GameOverController.h"

#include "framework/core/ZelDelayed.h"
#include "framework/logging/Z.h"
#include "game/ui/Lobby/LobbyController.h"
#include "game/ui/Transition/TransitionController.h"
#include "game/ui/screens/FindController.h"
#include "game/ui/screens/ScreenView.h"
#include "game/ui/widgets/InjectOrReport.h"

namespace Velqor {

namespace {
constexpr float kRestartDelay = 0.25f;
constexpr float kCoverDelay = 0.25f;
} // namespace

void GameOverController::Bind(Zelkit::Inject::Members<GameOverController>& aMembers) {
    aMembers.Field(&GameOverController::Game).Field(&GameOverController::LevelManager);
}

void GameOverController::AddedToEngine() {
    // Injection comes first because the view is attached to the UI root that Game supplies.
    InjectOrReport(*this, "GameOverController");
    _view = CreateScreenView<GameOverView>(kViewPath, Game ? Game->UiRoot() : nullptr);
    _saveBox = SaveBox();
}

void GameOverController::RemovedFromEngine() {
    // The handler has to come off while _view can still be resolved, so this precedes destroying
    // the view.
    StopListening();
    DestroyScreenView(_view);
    _saveBox = SaveBox();
    Game.Reset();
    LevelManager.Reset();
}

void GameOverController::Show() {
    GameOverView* view = _view.Get();
    if (!view) return;
    if (!_hasHandlers) {
        view->EventRestart.Add(this, &GameOverController::RestartHandler);
        _hasHandlers = true;
    }
    SaveBoxLoader::Load(_saveBox);
    view->SetLevelValue(_saveBox.displayLevelIndex);
    view->Show();
}

void GameOverController::StopListening() {
    if (_hasHandlers)
        if (GameOverView* view = _view.Get()) view->EventRestart.Remove(this, &GameOverController::RestartHandler);
    _hasHandlers = false;
}

void GameOverController::Hide() {
    StopListening();
    if (GameOverView* view = _view.Get()) view->Hide();
}

void GameOverController::RestartHandler() {
    // Unsubscribing before anything else keeps a second click from queuing a second reload during
    // the delay.
    StopListening();
    if (GameOverView* view = _view.Get()) view->HideRestartButton();
    Hide();
    std::weak_ptr<GameOverController> self = weak_from_this();
    Zelkit::Core::ZelDelayed::Call(kRestartDelay, [self] {
        if (std::shared_ptr<GameOverController> controller = self.lock(); controller && controller->_view)
            controller->ReloadBehindCover();
    });
}

void GameOverController::ReloadBehindCover() {
    std::weak_ptr<GameOverController> self = weak_from_this();
    auto reload = [self] {
        std::shared_ptr<GameOverController> controller = self.lock();
        // A controller whose view is gone counts as removed, so no level is loaded for it.
        Velqor::LevelManager* levels = controller && controller->_view ? controller->LevelManager.Get() : nullptr;
        if (!levels) return;
        const std::string scene = levels->LastScene();
        if (scene.empty()) Zelkit::Core::Z::Warning("Restart: no level was loaded to load again.", "GameOver");
        levels->UnloadCurrentAndLoad(scene).OnLoaded([self] {
            if (std::shared_ptr<GameOverController> loaded = self.lock(); loaded && loaded->_view)
                loaded->LevelLoadedHandler();
        });
    };
    std::shared_ptr<TransitionController> transition = FindController<TransitionController>();
    // Without a transition controller the reload runs at once, uncovered.
    if (!transition) {
        reload();
        return;
    }
    // The callback is registered before Show, so it is in place whenever the cover finishes.
    transition->OnShowComplete(reload);
    transition->Show(kCoverDelay);
}

void GameOverController::LevelLoadedHandler() {
    if (std::shared_ptr<TransitionController> transition = FindController<TransitionController>()) transition->Hide();
    if (std::shared_ptr<LobbyController> lobby = FindController<LobbyController>()) lobby->Show();
}

} // namespace Velqor
