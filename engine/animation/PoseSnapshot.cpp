/*
 * Records the local pose of each non-null transform and writes it back later; entries hold object
 * references, so a transform destroyed in between comes back null and is passed over.
 */
#include "engine/animation/PoseSnapshot.h"

#include "engine/core/Transform.h"

namespace Engine {

void PoseSnapshot::Capture(const std::vector<Transform*>& aTransforms) {
    // clear() keeps the vector's storage, so room made by Reserve survives repeated captures.
    _entries.clear();
    for (Transform* transform : aTransforms) {
        if (!transform) continue;
        _entries.push_back({transform, {transform->LocalPosition(), transform->LocalRotation(), transform->LocalScale()}});
    }
}

void PoseSnapshot::Restore() const {
    for (const Entry& entry : _entries) {
        Transform* transform = entry.transform.Get();
        if (!transform) continue;
        transform->SetLocalPosition(entry.pose.position);
        transform->SetLocalRotation(entry.pose.rotation);
        transform->SetLocalScale(entry.pose.scale);
    }
}

} // namespace Engine
