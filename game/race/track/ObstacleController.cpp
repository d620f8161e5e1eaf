/*
 * Shifts its holder to a random lane on the first frame and leaves it to FellRider to decide
 * whether a touch is a crash. The inherited OnCreate runs earlier and stores the road width used
 * for the shift.
 */
#include "game/race/track/ObstacleController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/scene/FieldList.h"
#include "game/race/riders/CharControllerBase.h"

void ObstacleController::Fields(Engine::FieldList<ObstacleController>& aFields) {
    aFields.Inherit<PathObjectPlacer>().Add("obstacleHolder", &ObstacleController::obstacleHolder);
}

void ObstacleController::OnStart() {
    if (Engine::Transform* holder = obstacleHolder.Get()) SetSideOffset(*holder);
    else _report.Warn("obstacleHolder", GetGameObject().Name() + ": ObstacleController: obstacleHolder is not set", this);
}

void ObstacleController::OnTriggerEnter(Engine::Collider& aOther) { FellRider(aOther); }
