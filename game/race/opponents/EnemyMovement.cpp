#include "game/race/opponents/EnemyMovement.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/FieldList.h"
#include "game/race/RaceScreens.h"
#include "game/race/riders/CharControllerBase.h"
#include "game/race/track/WaypointController.h"
#include "game/states/StateManager.h"

void EnemyMovement::Fields(Engine::FieldList<EnemyMovement>& aFields) {
    aFields.Inherit<MoveBase>()
        .Add("turnMultiplier", &EnemyMovement::turnMultiplier)
        .Add("reactionTime", &EnemyMovement::reactionTime);
}

void EnemyMovement::AddWaypoints() {
    waypoints.clear();
    currentWaypoint.Reset();
    Engine::GameObject* chain = Engine::GameObject::FindWithTag("Waypoint");
    if (!chain) {
        _report.Warn("Waypoint", GetGameObject().Name() + ": EnemyMovement: no object tagged \"Waypoint\", no steering", this);
        return;
    }
    for (WaypointController* waypoint : chain->GetComponentsInChildren<WaypointController>()) waypoints.emplace_back(waypoint);
    if (!waypoints.empty()) currentWaypoint = waypoints.front();
}

void EnemyMovement::WaypointReached(WaypointController* aTargetWaypoint) {
    // Every waypoint trigger advances by one; past the last one the last stays the aim.
    if (waypoints.empty()) return;
    waypoints.pop_front();
    if (!waypoints.empty()) currentWaypoint = waypoints.front();
}

void EnemyMovement::OnUpdate() {
    if (!RaceState::Is(StateManager::GameStates::Run)) return;
    float delta = GetWorld().GetTime().DeltaTime();
    timer += delta;
    if (timer > reactionTime) {
        aiInput = {SteppedRandom(-1.0f, 1.0f, 0.3f), Engine::Random::Value(), Engine::Random::Value()};
        timer = 0.0f;
    }
    move = {aiInput.x * turnMultiplier, 0.0f, 0.0f};
    if (AirBorne() && !(GetTransform().LocalEulerAngles().x > 0.0f)) return;
    if (aiInput.y >= 0.1f) {
        SetSpeedMultiplier(SpeedMultiplier() + delta * accelerationSpeed);
    } else if (aiInput.z >= 0.6f) {
        if (!AirBorne()) {
            SetAirBorne(true);
            Ollie();
        }
    } else if (!AirBorne()) {
        SetSpeedMultiplier(SpeedMultiplier() - delta * accelerationSpeed);
    }
}

void EnemyMovement::MoveChar() {
    WaypointController* waypoint = currentWaypoint.Get();
    if (!waypoint) return;
    Engine::Transform* pivot = waypoint->waypointPivot.Get();
    Engine::Vector3 target = pivot ? pivot->Position() : waypoint->GetTransform().Position();
    Engine::Vector3 d = target - GetTransform().Position() + GetTransform().Right() * Engine::Random::Range(-1.0f, 1.0f);
    float length = d.Magnitude();
    float side = length > 0.0f ? d.x / length : 0.0f;
    Steer(d.x * movementSpeed, side * movementSpeed);
}

void EnemyMovement::OnTriggerEnter(Engine::Collider& aOther) {
    if (aOther.CompareTag("JumpZone")) {
        SetAirBorne(true);
        Ollie();
    } else if (aOther.CompareTag("WaypointTrigger")) {
        WaypointReached(aOther.GetGameObject().GetComponentInParent<WaypointController>());
    }
}

void EnemyMovement::OnContactEnter(const Engine::Contact& aContact) {
    if (!LandOn(aContact) && aContact.CompareTag("Walls")) {
        Engine::Vector3 wallRight = aContact.gameObject->GetTransform().Right();
        if (Engine::Vector3::Dot(GetTransform().Forward(), wallRight) > 0.0f)
            aiInput.x = -(aiInput.x >= 0.0f ? 1.0f : -1.0f) * turnMultiplier;
    }
    if (aContact.CompareTag("Player") && SpeedMultiplier() > 1.0f) {
        if (CharControllerBase* rider = _charController.Get()) rider->Fall();
        SetEnabled(false);
        RaceScreens::Popup("UH OH!");
    }
}
