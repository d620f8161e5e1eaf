/*
 * Deactivates its own object when a Player or Enemy collider enters. The label is placed at the
 * player's position, not the coin's.
 */
#include "game/race/triggers/GemTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/race/RaceScreens.h"

void GemTrigger::OnTriggerEnter(Engine::Collider& aOther) {
    if (aOther.CompareTag("Player")) {
        RaceScreens::CoinLabel(aOther.GetTransform().Position());
        GetGameObject().SetActive(false);
    } else if (aOther.CompareTag("Enemy")) {
        GetGameObject().SetActive(false);
    }
}
