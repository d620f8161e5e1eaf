/*
 * Adds to a distance on each physics step and places the object where the path is at that
 * distance, while keeping one listener on the path it follows. The start percentage sets the
 * distance first; after a rebuild it is found again from the object's position. The distance
 * itself is not wrapped or clamped here: the end rule goes to the path lookups instead.
 */
#include "engine/path/PathFollower.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/path/PathComponent.h"
#include "engine/scene/FieldList.h"

namespace Engine {

void PathFollower::Fields(FieldList<PathFollower>& aFields) {
    aFields.Add("pathCreator", &PathFollower::pathCreator)
        .Add("endOfPathInstruction", &PathFollower::endOfPathInstruction)
        .Add("speed", &PathFollower::speed)
        .Add("startPositionPercent", &PathFollower::_startPositionPercent)
        .Add("distanceTravelled", &PathFollower::distanceTravelled);
}

void PathFollower::SetStartPositionPercent(float aPercent) {
    _startPositionPercent = aPercent;
    PathComponent* path = pathCreator.Get();
    // On a path 80 units long, 25 percent gives a distance of 20.
    distanceTravelled = aPercent / 100.0f * (path ? path->Length() : 0.0f);
}

void PathFollower::OnStart() {
    PathComponent* path = pathCreator.Get();
    if (!path) return;
    // Replaces any distanceTravelled read from the fields, so the percentage decides where the
    // object starts.
    distanceTravelled = _startPositionPercent / 100.0f * path->Length();
    FollowCurrentPath();
}

void PathFollower::OnFixedUpdate() {
    PathComponent* path = pathCreator.Get();
    if (!path) return;
    // Catches a pathCreator that was empty at the start or has since been given another path; the
    // distance carries over as it is.
    if (_listenedPath.Get() != path) FollowCurrentPath();
    distanceTravelled += speed * GetWorld().GetTime().FixedDeltaTime();
    const VertexPath& vertexPath = path->Path();
    GetTransform().SetPositionAndRotation(
        vertexPath.GetPointAtDistance(distanceTravelled, endOfPathInstruction),
        vertexPath.GetRotationAtDistance(distanceTravelled, endOfPathInstruction) * Quaternion::Euler(0.0f, 0.0f, 90.0f));
}

void PathFollower::OnDestroy() { StopListening(); }

void PathFollower::OnPathChanged() {
    // The same distance can lie elsewhere on the new curve, so keeping it could make the object
    // jump.
    if (PathComponent* path = pathCreator.Get())
        distanceTravelled = path->Path().GetClosestDistanceAlongPath(GetTransform().Position());
}

void PathFollower::FollowCurrentPath() {
    StopListening();
    PathComponent* path = pathCreator.Get();
    if (!path) return;
    _listenedPath = path;
    // The listener captures this object by raw pointer, so it has to be removed before the object
    // goes away, which OnDestroy() does.
    _listenerToken = path->EventPathChanged.Add([this] { OnPathChanged(); });
}

void PathFollower::StopListening() {
    // The token belongs to the path it was added to, which may no longer be the one pathCreator
    // names.
    if (PathComponent* path = _listenedPath.Get()) path->EventPathChanged.Remove(_listenerToken);
    _listenedPath.Reset();
}

} // namespace Engine
