#pragma once
// The local poses of a set of transforms, taken once and written back on demand. An animator
// writes only the channels its controller animates, so a skeleton that physics has moved (a
// ragdoll) needs its rest pose put back before the animator takes over again.
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/ObjectRef.h"

namespace Engine {

class Transform;

class PoseSnapshot {
public:
    // Replaces what was recorded with the current local pose of each transform (nulls skipped).
    void Capture(const std::vector<Transform*>& aTransforms);
    // Writes every recorded pose back; transforms destroyed since are skipped.
    void Restore() const;
    // Room for that many poses, so a later capture of up to that many allocates nothing.
    void Reserve(std::size_t aCount) { _entries.reserve(aCount); }
    bool Empty() const { return _entries.empty(); }
    std::size_t Size() const { return _entries.size(); }

private:
    struct Entry {
        ObjectRef<Transform> transform;
        LocalPose pose;
    };
    std::vector<Entry> _entries;
};

} // namespace Engine
