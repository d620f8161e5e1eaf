#pragma once
// What the race asks of the game state and the screens, in one place: each call finds its
// controller through the Menu scenario and does nothing (reported once) where there is none, as in
// a world without screens.
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/states/StateManager.h"

namespace RaceState {

// The state manager's current state equals aState (false without a state manager).
bool Is(StateManager::GameStates aState);
// Sets the state through the state manager; reported and skipped without one.
void Set(StateManager::GameStates aState);

} // namespace RaceState

namespace RaceScreens {

// A cheer or a notice in the popup.
void Popup(const std::string& aText);
// The touch stick's direction (x right, y up), zero without a stick.
Engine::Vector2 StickDirection();
// The HUD's progress bar, 0..1.
void SetProgress(float aProgress);
// The race is over (finish or crash): the stick stops, the HUD hides its bar and restart button,
// the name bars hide.
void CloseRaceControls();
void ShowDebriefing();
void ShowGameOver();
// A name bar for an opponent; -1 when there is no bar view.
int RequestNameBar(const std::string& aName);
void UpdateNameBar(int aIndex, Engine::Vector3 aWorldPosition);
void ReleaseNameBar(int aIndex);
// A coin label (+1, absorbed by a coin label flying near aWorldPosition).
void CoinLabel(Engine::Vector3 aWorldPosition);

} // namespace RaceScreens
