/*
 * Ends a running race by closing its controls, scheduling the debriefing 0.25 s ahead and setting
 * the state to Finish.
 */
#include "game/race/triggers/LevelCompleteTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "framework/core/ZelDelayed.h"
#include "game/race/RaceScreens.h"
#include "game/race/movement/PlayerMovement.h"

void LevelCompleteTrigger::OnTriggerStay(Engine::Collider& aOther) {
    if (gameOver || !RaceState::Is(StateManager::GameStates::Run)) return;
    if (!aOther.GetGameObject().GetComponent<Velqor::PlayerMovement>()) return;
    // Latched first, because the stay callback repeats while the player remains inside.
    gameOver = true;
    RaceScreens::CloseRaceControls();
    Zelkit::Core::ZelDelayed::Call(0.25f, [] { RaceScreens::ShowDebriefing(); });
    RaceState::Set(StateManager::GameStates::Finish);
}
