/*
 * Gives the race code plain functions for the game state and the screens, so it need not know the
 * menu or its controllers. RaceState goes through the StateManager instance, RaceScreens through a
 * controller looked up in the menu. Nothing is cached between calls, and a missing manager or
 * controller turns a call into a no-op or a neutral return value.
 */
#include "game/race/RaceScreens.h"

#include "framework/core/ZelEngine.h"
#include "framework/logging/Z.h"
#include "game/ui/Debriefing/DebriefingController.h"
#include "game/ui/FlyingLabels/FlyingLabelsController.h"
#include "game/ui/GameOver/GameOverController.h"
#include "game/ui/HealthBar/HealthBarController.h"
#include "game/ui/InGame/InGameController.h"
#include "game/ui/PopupNotify/PopupNotifyController.h"
#include "game/ui/TouchStick/TouchStickController.h"
#include "game/ui/screens/Menu.h"

namespace RaceState {

// Without a manager the answer is false for every state, so a negated test such as !Is(Run) holds
// in that case.
bool Is(StateManager::GameStates aState) {
    StateManager* manager = StateManager::Instance();
    return manager && manager->GameState() == aState;
}

void Set(StateManager::GameStates aState) {
    StateManager* manager = StateManager::Instance();
    if (!manager) {
        Zelkit::Core::Z::Assert(true, "No StateManager in the loaded scenes: the state is not set", "Race");
        return;
    }
    manager->SetGameState(aState);
}

} // namespace RaceState

namespace RaceScreens {

namespace {

// The registered controller of type T, or null (a world without the screens, as in tests).
template <class T>
std::shared_ptr<T> Controller() {
    // Looked up anew each time, so a menu registered later or replaced is picked up by the next
    // call.
    std::shared_ptr<Velqor::Menu> menu = Zelkit::Core::ZelEngine::Get<Velqor::Menu>();
    return menu ? menu->GetController<T>() : nullptr;
}

} // namespace

void Popup(const std::string& aText) {
    if (auto popup = Controller<Velqor::PopupNotifyController>()) popup->SetDescription(aText).Show();
}

Engine::Vector2 StickDirection() {
    auto stick = Controller<Velqor::TouchStickController>();
    return stick ? stick->Direction() : Engine::Vector2{};
}

void SetProgress(float aProgress) {
    if (auto hud = Controller<Velqor::InGameController>()) hud->SetProgress(aProgress);
}

// The three parts are independent: a missing stick does not keep the HUD or the bars from being
// closed.
void CloseRaceControls() {
    if (auto stick = Controller<Velqor::TouchStickController>()) stick->SetEnable(false).Reset().SetVisible(false).Reset();
    if (auto hud = Controller<Velqor::InGameController>()) hud->ShowRestartButton(false).ShowProgressBar(false);
    if (auto bars = Controller<Velqor::HealthBarController>()) bars->Hide();
}

void ShowDebriefing() {
    if (auto debriefing = Controller<Velqor::DebriefingController>()) debriefing->Show();
}

void ShowGameOver() {
    if (auto gameOver = Controller<Velqor::GameOverController>()) gameOver->Show();
}

// Keep the returned index: UpdateNameBar and ReleaseNameBar pass it on to the controller as given.
int RequestNameBar(const std::string& aName) {
    auto bars = Controller<Velqor::HealthBarController>();
    return bars ? bars->RequestBar(Velqor::HealthBarKind::Enemy, aName) : -1;
}

void UpdateNameBar(int aIndex, Engine::Vector3 aWorldPosition) {
    // The value is fixed at 1, so the bar stays full and serves purely as a name tag.
    if (auto bars = Controller<Velqor::HealthBarController>()) bars->UpdateBarWorld(aIndex, 1.0f, aWorldPosition);
}

void ReleaseNameBar(int aIndex) {
    if (auto bars = Controller<Velqor::HealthBarController>()) bars->ReleaseBar(aIndex);
}

void CoinLabel(Engine::Vector3 aWorldPosition) {
    if (auto labels = Controller<Velqor::FlyingLabelsController>())
        labels->SpawnLabel(1, aWorldPosition, Velqor::LabelKind::Coin, Velqor::FlyingLabelsController::ValueMode::Add);
}

} // namespace RaceScreens
