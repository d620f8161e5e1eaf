/*
 * Ends the level when the player crashes. The base class makes the ragdoll, then GameOver changes
 * the state, swaps the race controls for a pop-up and points the game-over camera at the ragdoll's
 * root body.
 */
#include "game/race/riders/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/FieldList.h"
#include "framework/core/ZelDelayed.h"
#include "game/cameras/CameraManager.h"
#include "game/race/RaceScreens.h"
#include "game/race/movement/MoveBase.h"

void PlayerController::Fields(Engine::FieldList<PlayerController>& aFields) { aFields.Inherit<CharControllerBase>(); }

// The base call goes first, so the rider is already a ragdoll when the listeners hear of GameOver.
void PlayerController::Fall() {
    CharControllerBase::Fall();
    GameOver();
}

void PlayerController::GameOver() {
    RaceState::Set(StateManager::GameStates::GameOver);
    RaceScreens::Popup("Oops!");
    RaceScreens::CloseRaceControls();
    // Scheduled before the camera checks, so their early returns do not hold back the screen. The
    // lambda captures nothing and does not depend on this rider still existing.
    Zelkit::Core::ZelDelayed::Call(2.0f, [] { RaceScreens::ShowGameOver(); });

    CameraManager* cameras = CameraManager::Instance();
    if (!cameras) {
        _report.Warn("CameraManager", "PlayerController: no CameraManager, the game-over camera does not follow the crash", this);
        return;
    }
    cameras->SetLive("gameOverCam");
    // Read back after SetLive, since the name check below is what tells whether the switch took
    // place.
    Engine::VirtualCamera* live = cameras->liveCam.Get();
    Engine::Rigidbody* root = ragdollBase.Get();
    // Without its own game-over camera the live one would be the race camera: leave it be.
    if (!live || live->GetGameObject().Name() != "gameOverCam" || !root) {
        _report.Warn("gameOverCam", "PlayerController: no \"gameOverCam\" or no ragdollBase: the camera does not follow the crash", this);
        return;
    }
    cameras->SetFinishTargetCam(&root->GetTransform());
}

void PlayerController::SetUpExit(Engine::Transform* aTargetExit) {
    if (MoveBase* move = movement.Get()) move->SetExit(aTargetExit);
}
