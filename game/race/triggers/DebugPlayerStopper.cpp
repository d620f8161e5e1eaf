/*
 * Uses targetSpeed both as the stored speed and as the pause flag: zero means the ride is on, a
 * non-zero value means it is paused.
 */
#include "game/race/triggers/DebugPlayerStopper.h"

#include "engine/input/Input.h"
#include "engine/path/PathFollower.h"
#include "engine/scene/FieldList.h"
#include "game/race/movement/PlayerMovement.h"

void DebugPlayerStopper::Fields(Engine::FieldList<DebugPlayerStopper>& aFields) {
    aFields.Add("pathFollower", &DebugPlayerStopper::pathFollower)
        .Add("player", &DebugPlayerStopper::player)
        .Add("targetSpeed", &DebugPlayerStopper::targetSpeed);
}

void DebugPlayerStopper::OnUpdate() {
    if (!Engine::Input::GetKeyDown(Engine::Key::Space)) return;
    Engine::PathFollower* follower = pathFollower.Get();
    Velqor::PlayerMovement* movement = player.Get();
    if (!follower || !movement) return;
    // With a follower speed of 12, the first press stores 12, sets the follower to 0 and disables
    // movement; the second puts 12 back and clears the flag.
    if (targetSpeed == 0.0f) {
        targetSpeed = follower->speed;
        follower->speed = 0.0f;
        movement->SetEnabled(false);
    } else {
        follower->speed = targetSpeed;
        targetSpeed = 0.0f;
        movement->SetEnabled(true);
    }
}
