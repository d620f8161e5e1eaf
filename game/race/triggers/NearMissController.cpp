/*
 * Leaving the volume stores the player and schedules Cheer, which checks the conditions afresh
 * when it runs and shows a random text on that player.
 */
#include "game/race/triggers/NearMissController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/FieldList.h"
#include "game/race/RaceScreens.h"
#include "game/race/movement/PlayerMovement.h"

void NearMissController::Fields(Engine::FieldList<NearMissController>& aFields) {
    aFields.Add("missTexts", &NearMissController::missTexts);
}

void NearMissController::OnTriggerExit(Engine::Collider& aOther) {
    if (!aOther.CompareTag("Player")) return;
    targetPlayer.Reset(aOther.GetGameObject().GetComponent<Velqor::PlayerMovement>());
    Invoke("Cheer", [this] { Cheer(); }, 0.3f);
}

void NearMissController::Cheer() {
    Velqor::PlayerMovement* player = targetPlayer.Get();
    // Both can change during the 0.3 s wait: the player may be gone, or the race may have ended.
    if (!player || !RaceState::Is(StateManager::GameStates::Run)) return;
    if (missTexts.empty()) {
        _report.Warn("missTexts", GetGameObject().Name() + ": NearMissController: missTexts is empty, no cheer", this);
        return;
    }
    // The index relies on Range leaving out its upper bound: three texts need 0 to 2.
    player->ReactText(missTexts[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(missTexts.size())))]);
}
