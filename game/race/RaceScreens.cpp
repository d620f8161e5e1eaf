#include "game/race/RaceScreens.h"

#include "framework/logging/Z.h"

namespace RaceState {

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

// The screens' controllers join here as they land.
namespace RaceScreens {

void Popup(const std::string& aText) {}
Engine::Vector2 StickDirection() { return {}; }
void SetProgress(float aProgress) {}
void CloseRaceControls() {}
void ShowDebriefing() {}
void ShowGameOver() {}
int RequestNameBar(const std::string& aName) { return -1; }
void UpdateNameBar(int aIndex, Engine::Vector3 aWorldPosition) {}
void ReleaseNameBar(int aIndex) {}
void CoinLabel(Engine::Vector3 aWorldPosition) {}

} // namespace RaceScreens
