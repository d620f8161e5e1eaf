/*
 * Places an object along and across the level's path. SetOnPath has ReadStage fetch the path and
 * road width from the StageController, then draws the follower's start percentage. SetSideOffset
 * relies on the stored width, so calling it before ReadStage, or after that failed, puts the
 * target at local x 0.
 */
#include "game/race/track/PathObjectPlacer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/path/PathComponent.h"
#include "engine/path/PathFollower.h"
#include "engine/path/RoadMeshCreator.h"
#include "engine/scene/FieldList.h"
#include "game/race/stage/StageController.h"

void PathObjectPlacer::Fields(Engine::FieldList<PathObjectPlacer>& aFields) {
    aFields.Add("followerRef", &PathObjectPlacer::followerRef).Add("placingLimits", &PathObjectPlacer::placingLimits);
}

void PathObjectPlacer::OnCreate() { SetOnPath(); }

// Both failures reset the width, so one from an earlier call cannot survive. When only the road is
// missing, pathRef has already been set although the result is false.
bool PathObjectPlacer::ReadStage() {
    StageController* stage = StageController::Instance();
    Engine::PathComponent* path = stage ? stage->levelPath.Get() : nullptr;
    if (!path) {
        Zelkit::Core::Z::Assert(true, GetGameObject().Name() + ": no StageController with a levelPath in the loaded scenes: not placed",
                                "PathObjectPlacer", this);
        _roadWidth = 0.0f;
        return false;
    }
    pathRef.Reset(path);
    auto* road = path->GetGameObject().GetComponent<Engine::RoadMeshCreator>();
    if (!road) {
        Zelkit::Core::Z::Assert(true, path->GetGameObject().Name() + ": the level path has no RoadMeshCreator: no road width",
                                "PathObjectPlacer", this);
        _roadWidth = 0.0f;
        return false;
    }
    _roadWidth = road->RoadWidth();
    return true;
}

void PathObjectPlacer::SetOnPath() {
    if (!ReadStage()) return;
    Engine::PathFollower* follower = followerRef.Get();
    if (!follower) {
        _report.Warn("followerRef", GetGameObject().Name() + ": PathObjectPlacer: followerRef is not set, not placed", this);
        return;
    }
    // A follower authored without a path rides the level's.
    if (!follower->pathCreator) follower->pathCreator.Reset(pathRef.Get());
    // The limits may be authored in either order: {80, 20} and {20, 80} both draw between 20 and
    // 80.
    float lower = std::min(placingLimits.x, placingLimits.y);
    float upper = std::max(placingLimits.x, placingLimits.y);
    follower->SetStartPositionPercent(Engine::Random::Range(lower, upper));
}

void PathObjectPlacer::SetSideOffset(Engine::Transform& aTarget) { SetSideOffset(aTarget, _roadWidth); }

void PathObjectPlacer::SetSideOffset(Engine::Transform& aTarget, float aWidth) {
    // The width is split around the centre: 6 gives a local x from -3 to 3. The old x is replaced,
    // not added to, so repeated calls do not drift.
    float half = aWidth / 2.0f;
    Engine::Vector3 local = aTarget.LocalPosition();
    aTarget.SetLocalPosition({Engine::Random::Range(-half, half), local.y, local.z});
}
