#include "game/race/movement/PlayerMovement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/path/PathComponent.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/Contact.h"
#include "engine/scene/FieldList.h"
#include "framework/utils/ZelMath.h"
#include "game/race/RaceScreens.h"
#include "game/race/riders/CharControllerBase.h"

namespace Velqor {

void PlayerMovement::Fields(Engine::FieldList<PlayerMovement>& aFields) {
    aFields.Inherit<MoveBase>().Add("finish", &PlayerMovement::finish);
}

void PlayerMovement::ReactText(const std::string& aText) { RaceScreens::Popup(aText); }

float PlayerMovement::Progress() const {
    Engine::PathFollower* follower = pathFollower.Get();
    Engine::PathComponent* path = follower ? follower->pathCreator.Get() : nullptr;
    float length = path ? path->Length() : 0.0f;
    if (!(length > 0.0f)) return 0.0f;
    return Zelkit::Utils::ZelMath::TrimToRange(follower->distanceTravelled / length, 0.0f, 1.0f);
}

void PlayerMovement::OnUpdate() {
    Engine::Vector2 stick = RaceScreens::StickDirection();
    move = {stick.x, 0.0f, stick.y};
    bool running = RaceState::Is(StateManager::GameStates::Run);
    // Only a press made during the race ends in a jump: the release that starts the race does not.
    if (Engine::Input::GetPointerDown() && running) _pressInRace = true;
    if (Engine::Input::GetPointerHeld() && running) {
        SetSpeedMultiplier(SpeedMultiplier() + GetWorld().GetTime().DeltaTime() * accelerationSpeed);
    } else if (Engine::Input::GetPointerUp()) {
        bool jump = _pressInRace && running && !AirBorne();
        _pressInRace = false;
        if (jump) {
            SetAirBorne(true);
            Ollie();
        }
    }
    Engine::PathFollower* follower = pathFollower.Get();
    if (follower && follower->pathCreator) RaceScreens::SetProgress(Progress());
}

void PlayerMovement::MoveChar() {
    if (Engine::Input::GetPointerHeld()) MoveBase::MoveChar();
}

void PlayerMovement::OnContactEnter(const Engine::Contact& aContact) {
    if (!LandOn(aContact)) return;
    if (speedLimits.y > SpeedMultiplier()) return;
    CharControllerBase* owner = _charController.Get();
    if (!owner || owner->cheerTexts.empty()) return;
    ReactText(owner->cheerTexts[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(owner->cheerTexts.size())))]);
}

} // namespace Velqor
