#pragma once
// Base of the objects placed along the level's path: at creation the object's follower moves to a
// random percentage of the path within placingLimits, and parts of it can be shifted to a random
// lane within the road's width.
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector2.h"
#include "game/race/ReportOnce.h"

namespace Engine {
template <class T>
class FieldList;
class PathComponent;
class PathFollower;
class Transform;
} // namespace Engine

class PathObjectPlacer : public Engine::Behaviour {
public:
    Engine::ObjectRef<Engine::PathFollower> followerRef;  // carries the object along the path
    Engine::ObjectRef<Engine::PathComponent> pathRef;     // the stage's levelPath, set at placement
    Engine::Vector2 placingLimits;                        // lowest and highest percent of the path

    static void Fields(Engine::FieldList<PathObjectPlacer>& aFields);

    // Creation step: SetOnPath.
    void OnCreate() override;

    // Takes the stage's path and road width, then puts the follower at a random percent.
    void SetOnPath();
    // aTarget's local x to a random value within +-roadWidth/2 (or +-aWidth/2).
    void SetSideOffset(Engine::Transform& aTarget);
    void SetSideOffset(Engine::Transform& aTarget, float aWidth);
    float RoadWidth() const { return _roadWidth; }

protected:
    // pathRef and the road width from the stage (without moving anything); false when missing.
    bool ReadStage();
    ReportOnce _report;

private:
    float _roadWidth = 0.0f;
};
