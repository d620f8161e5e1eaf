#pragma once
// Keeps its object behind a target at an offset in the target's frame, easing towards it,
// and looking at a point above the target.
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"

namespace Engine {

template <class T>
class FieldList;

class SmoothFollow : public Behaviour {
public:
    ObjectRef<Transform> target;
    Vector3 offset{0.0f, 3.0f, -7.0f};  // in the target's frame
    Vector3 lookOffset{0.0f, 1.0f, 0.0f};
    float damping = 5.0f;               // per second; 0 snaps

    static void Fields(FieldList<SmoothFollow>& aFields);
    void OnStart() override;
    void OnLateUpdate() override;

private:
    void Follow(float aBlend);
};

} // namespace Engine
