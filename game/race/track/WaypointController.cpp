/*
 * Shifts its pivot sideways at creation, with offsetLimits as the full width: 4 gives a local x
 * from -2 to 2. Its OnCreate replaces the base's, so no stage is read and no follower is moved.
 */
#include "game/race/track/WaypointController.h"

#include "engine/core/GameObject.h"
#include "engine/scene/FieldList.h"

void WaypointController::Fields(Engine::FieldList<WaypointController>& aFields) {
    aFields.Inherit<PathObjectPlacer>()
        .Add("waypointPivot", &WaypointController::waypointPivot)
        .Add("offsetLimits", &WaypointController::offsetLimits);
}

void WaypointController::OnCreate() {
    if (Engine::Transform* pivot = waypointPivot.Get()) SetSideOffset(*pivot, offsetLimits);
    else _report.Warn("waypointPivot", GetGameObject().Name() + ": WaypointController: waypointPivot is not set", this);
}
