#pragma once
// A point opponents steer to: its pivot is shifted to a random lane within offsetLimits at creation.
#include "game/race/track/PathObjectPlacer.h"

class WaypointController : public PathObjectPlacer {
public:
    Engine::ObjectRef<Engine::Transform> waypointPivot;
    float offsetLimits = 0.0f;  // sideways range used instead of the road width

    static void Fields(Engine::FieldList<WaypointController>& aFields);

    void OnCreate() override;
};
