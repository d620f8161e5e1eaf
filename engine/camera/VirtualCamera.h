#pragma once
// A shot the camera brain can put on the main camera: it keeps an offset from its follow target
// and aims at its look-at target, both with damping. The live one is the enabled camera with the
// highest priority (among equals, the one whose priority was raised or that was enabled last).
#include <vector>

#include "engine/camera/CameraShot.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/WorldModule.h"
#include "engine/scene/FieldCodec.h"

namespace Engine {

template <class T>
class FieldList;

// The frame the follow offset is given in.
enum class FollowSpace {
    TargetHeading,  // the target's heading: behind stays behind as it turns, without its pitch or roll
    World,          // world axes: for a tumbling target
};

template <>
struct EnumNames<FollowSpace> {
    static constexpr std::array<std::pair<FollowSpace, std::string_view>, 2> entries{
        {{FollowSpace::TargetHeading, "TargetHeading"}, {FollowSpace::World, "World"}}};
};

class VirtualCamera : public Behaviour {
public:
    ObjectRef<Transform> follow;   // none: the camera stays where it is
    ObjectRef<Transform> lookAt;   // none: the camera keeps its rotation
    Vector3 followOffset{0.0f, 3.0f, -7.0f};
    FollowSpace followSpace = FollowSpace::TargetHeading;
    float followDamping = 4.0f;    // per second: higher keeps closer; 0 snaps
    Vector3 lookAtOffset{0.0f, 1.0f, 0.0f};  // world units above/beside the look-at target
    float lookAtDamping = 8.0f;    // per second: higher aims faster; 0 snaps
    float fieldOfView = 60.0f;
    float blendTime = -1.0f;       // seconds to blend in when this camera goes live; negative: the brain's

    static void Fields(FieldList<VirtualCamera>& aFields);

    int Priority() const { return _priority; }
    // Raising the priority counts as being made live now, for the tie-break among equals.
    void SetPriority(int aPriority);
    long long LiveSequence() const { return _liveSequence; }

    // The camera's pose and lens.
    CameraShot Shot() const;
    // Moves towards the targets over aDeltaSeconds; the first update after enabling lands at once.
    void UpdateShot(float aDeltaSeconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    int _priority = 10;
    long long _liveSequence = 0;
    bool _snapNext = true;
};

// The world's enabled virtual cameras, in the order they were enabled.
class VirtualCameraRegistry final : public WorldModule {
public:
    // The world's registry, added on first use.
    static VirtualCameraRegistry& Of(World& aWorld);

    void Add(VirtualCamera& aCamera);
    void Remove(VirtualCamera& aCamera);
    const std::vector<VirtualCamera*>& Cameras() const { return _cameras; }
    long long NextLiveSequence() { return ++_liveSequence; }

private:
    std::vector<VirtualCamera*> _cameras;
    long long _liveSequence = 0;
};

} // namespace Engine
