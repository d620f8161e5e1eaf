/*
 * Sets a level up in one pass at creation: it finds the player, reports the level start, sends the
 * tagged riders to the start of the path and gives the player the exit. The switch to Start comes
 * last, when the riders are already in place.
 */
#include "game/race/stage/StageController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/path/PathComponent.h"
#include "engine/scene/FieldList.h"
#include "framework/logging/Z.h"
#include "game/race/RaceScreens.h"
#include "game/race/riders/PlayerController.h"
#include "game/services/StatsWrapper.h"
#include "game/shell/SaveBox.h"

void StageController::Fields(Engine::FieldList<StageController>& aFields) {
    aFields.Add("levelPath", &StageController::levelPath).Add("exit", &StageController::exit);
}

void StageController::OnCreate() {
    // Must come before OnLoadedHandler, which compares each rider with it to decide who gets the
    // exit.
    _playerController.Reset(Engine::FindObjectOfType<PlayerController>());
    OnLoadedHandler();
}

void StageController::OnLoadedHandler() {
    Velqor::SaveBox saveBox;
    Velqor::SaveBoxLoader::Load(saveBox);
    Velqor::StatsWrapper::Track(Velqor::TrackId::LevelStart, "level", saveBox.displayLevelIndex);

    Engine::PathComponent* path = levelPath.Get();
    // The condition names the failure, not the expectation: the message is for a null path. The
    // loop still runs, and the riders are lined up with that null path.
    Zelkit::Core::Z::Assert(path == nullptr, GetGameObject().Name() + ": StageController: levelPath is not set, the riders get no path",
                            "StageController", this);
    for (Engine::GameObject* object : Engine::GameObject::FindGameObjectsWithTag("Character")) {
        // Asking for the base class finds the player and other kinds of rider alike.
        auto* rider = object->GetComponent<CharControllerBase>();
        if (!rider) {
            Zelkit::Core::Z::Warning(object->Name() + ": tagged \"Character\" but has no rider controller: not lined up",
                                     "StageController", this);
            continue;
        }
        rider->SetPath(path);
        if (rider == _playerController.Get()) _playerController->SetUpExit(exit.Get());
    }
    RaceState::Set(StateManager::GameStates::Start);
}
