/*
 * Hands the player over from the lobby to the race. Show reloads the save, puts its level number
 * on the view and gives the touch stick StartHandler as its release callback. StartHandler then
 * brings up the stick, the health bars and the HUD, asks for state Run and hides the lobby. The
 * other controllers are looked up through Menu at each use, and one that isn't found is skipped.
 */
#include "game/ui/Lobby/LobbyController.h"

#include "framework/core/ZelEngine.h"
#include "framework/inject/ZelInject.h"
#include "game/shell/Game.h"
#include "game/states/StateManager.h"
#include "game/ui/HealthBar/HealthBarController.h"
#include "game/ui/InGame/InGameController.h"
#include "game/ui/TouchStick/TouchStickController.h"
#include "game/ui/screens/Menu.h"
#include "game/ui/screens/ScreenView.h"

namespace Velqor {

namespace {
template <class T>
std::shared_ptr<T> Find() {
    std::shared_ptr<Menu> menu = Zelkit::Core::ZelEngine::Get<Menu>();
    return menu ? menu->GetController<T>() : nullptr;
}
} // namespace

void LobbyController::Bind(Zelkit::Inject::Members<LobbyController>& aMembers) {
    aMembers.Property(&LobbyController::SetGame);
}

void LobbyController::SetGame(Velqor::Game* aGame) { _game = aGame; }

void LobbyController::AddedToEngine() {
    // Must come first: injection supplies _game, whose UI root becomes the parent of the view
    // created next.
    Zelkit::Inject::ZelInject::Inject(*this);
    _view = CreateScreenView<LobbyView>(kViewPath, _game ? _game->UiRoot() : nullptr);
    _saveBox = SaveBox();
}

void LobbyController::RemovedFromEngine() {
    // The callback captures this controller, so a stick that still holds it must let go before the
    // controller is gone.
    if (_armed)
        if (std::shared_ptr<TouchStickController> stick = Find<TouchStickController>()) stick->OnRelease(nullptr);
    _armed = false;
    DestroyScreenView(_view);
    _saveBox = SaveBox();
    _game.Reset();
}

void LobbyController::Show() {
    SaveBoxLoader::Load(_saveBox);
    LobbyView* view = _view.Get();
    if (view) view->SetCurrentLevel(_saveBox.displayLevelIndex);
    if (std::shared_ptr<TouchStickController> stick = Find<TouchStickController>()) {
        stick->SetEnable(true).OnRelease([this] { StartHandler(); });
        _armed = true;
    }
    if (view) view->Show();
}

void LobbyController::Hide() {
    if (LobbyView* view = _view.Get()) view->Hide();
}

void LobbyController::StartHandler() {
    // The start signal is spent, so a later RemovedFromEngine leaves the stick's callback alone.
    _armed = false;
    if (std::shared_ptr<TouchStickController> stick = Find<TouchStickController>()) stick->SetVisible(true);
    if (std::shared_ptr<HealthBarController> healthBars = Find<HealthBarController>()) healthBars->Show();
    if (std::shared_ptr<InGameController> hud = Find<InGameController>()) {
        hud->SetCurrentLevel(_saveBox.displayLevelIndex);
        // A saved display index of 7 gives the HUD 7 as the current level and 8 as the next.
        hud->SetNextLevel(_saveBox.displayLevelIndex + 1);
        hud->Show();
        // The bar restarts from the start line, not from where the last race left it.
        hud->SetLevelProgress(0.0f);
        hud->ShowProgressBar(true).ShowRestartButton(true);
    }
    if (::StateManager* states = _game ? _game->StateManager() : nullptr)
        states->SetGameState(::StateManager::GameStates::Run);
    Hide();
}

} // namespace Velqor
