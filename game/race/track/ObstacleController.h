#pragma once
// An obstacle placed at random on the path and in a random lane; any rider that touches its
// holder while the race runs crashes.
#include "game/race/track/PathObjectPlacer.h"

class ObstacleController : public PathObjectPlacer {
public:
    Engine::ObjectRef<Engine::Transform> obstacleHolder;  // the part shifted sideways (with the trigger)

    static void Fields(Engine::FieldList<ObstacleController>& aFields);

    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& aOther) override;
};
