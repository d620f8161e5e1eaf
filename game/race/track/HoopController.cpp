/*
 * Moves one random child sideways, then waits for the player to pass. OnCreate has to read the
 * stage before OnStart runs, because the shift uses the road width stored there; if the stage or
 * road is missing the width is 0 and the child lands at local x 0.
 */
#include "game/race/track/HoopController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/path/PathComponent.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/Collider.h"
#include "engine/scene/FieldList.h"
#include "game/race/movement/PlayerMovement.h"
#include "game/race/track/RandomChild.h"

void HoopController::Fields(Engine::FieldList<HoopController>& aFields) {
    aFields.Inherit<PathObjectPlacer>()
        .Add("hoopTexts", &HoopController::hoopTexts)
        .Add("popEffect", &HoopController::popEffect)
        .Add("hoop", &HoopController::hoop);
}

void HoopController::OnCreate() {
    // The road width only: hoops keep the distance along the path they were authored at.
    if (!ReadStage()) return;
    Engine::PathFollower* follower = followerRef.Get();
    // A follower that already has a path keeps it, and its start percentage is not touched.
    if (follower && !follower->pathCreator) follower->pathCreator.Reset(pathRef.Get());
}

void HoopController::OnStart() {
    int lane = RandomChildIndex(GetTransform());
    // Only the drawn child moves; unlike KeepOneChild, this leaves the active state of the
    // children alone.
    if (lane >= 0) SetSideOffset(*GetTransform().GetChild(lane));
}

void HoopController::OnTriggerEnter(Engine::Collider& aOther) {
    // One pass per hoop: the trick, the cheer and the removal happen once.
    if (_passed || !aOther.CompareTag("Player")) return;
    // The object lives on for 3 seconds, so the flag has to block further touches during that
    // time.
    _passed = true;
    if (Engine::GameObject* effect = popEffect.Get()) effect->SetActive(true);
    if (Engine::GameObject* ring = hoop.Get()) ring->SetActive(false);
    auto* player = aOther.GetGameObject().GetComponent<Velqor::PlayerMovement>();
    if (player) {
        player->Trick();
        // The upper bound is exclusive: three texts give index 0, 1 or 2. An empty list has no
        // valid index and is skipped.
        if (!hoopTexts.empty())
            player->ReactText(hoopTexts[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(hoopTexts.size())))]);
    }
    GetWorld().Destroy(&GetGameObject(), 3.0f);
}
