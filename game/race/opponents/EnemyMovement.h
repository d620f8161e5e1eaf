#pragma once
// An opponent's board: a random decision every reactionTime seconds (turn, accelerate, jump or
// brake), steering toward a chain of waypoints, forced jumps in jump zones, a turn flip off
// walls, and a crash when the player bumps it above its base speed.
#include <deque>

#include "game/race/movement/MoveBase.h"

class WaypointController;

class EnemyMovement : public MoveBase {
public:
    float turnMultiplier = 5.0f;
    float reactionTime = 1.5f;  // seconds between decisions

    std::deque<Engine::ObjectRef<WaypointController>> waypoints;  // still ahead, in track order
    Engine::ObjectRef<WaypointController> currentWaypoint;
    Engine::ObjectRef<Engine::Transform> finish;
    Engine::Vector3 aiInput;  // x turn, y accelerate draw, z jump draw
    float timer = 0.0f;

    static void Fields(Engine::FieldList<EnemyMovement>& aFields);

    // Rebuilds the queue from the waypoints below the object tagged "Waypoint".
    void AddWaypoints();
    // Advances the queue by one; the last waypoint stays current.
    void WaypointReached(WaypointController* aTargetWaypoint);
    void SetExit(Engine::Transform* aTarget) override { finish.Reset(aTarget); }

    void OnUpdate() override;
    void OnTriggerEnter(Engine::Collider& aOther) override;
    void OnContactEnter(const Engine::Contact& aContact) override;

protected:
    void MoveChar() override;
};
