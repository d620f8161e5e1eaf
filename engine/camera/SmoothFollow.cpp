/*
 * Moves its object towards a point held at an offset from the target, then turns it to look at the
 * target. The start jumps straight there; late updates cover a share of the distance.
 */
#include "engine/camera/SmoothFollow.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/FieldList.h"

namespace Engine {

void SmoothFollow::Fields(FieldList<SmoothFollow>& aFields) {
    aFields.Add("target", &SmoothFollow::target)
        .Add("offset", &SmoothFollow::offset)
        .Add("lookOffset", &SmoothFollow::lookOffset)
        .Add("damping", &SmoothFollow::damping);
}

void SmoothFollow::OnStart() { Follow(1.0f); }

void SmoothFollow::OnLateUpdate() {
    // The exponential makes the easing independent of frame rate: damping 5 over 1/60 s covers
    // about 8% of the gap.
    float blend = damping <= 0.0f ? 1.0f : 1.0f - std::exp(-damping * Time::Current().DeltaTime());
    Follow(blend);
}

void SmoothFollow::Follow(float aBlend) {
    Transform* t = target.Get();
    if (!t) return;
    // Dividing by the target's scale cancels the scale TransformPoint applies, so the offset stays
    // in world units.
    Vector3 wanted = t->TransformPoint(Vector3::Scale(offset, {1.0f / t->LossyScale().x, 1.0f / t->LossyScale().y,
                                                                1.0f / t->LossyScale().z}));
    Transform& self = GetTransform();
    self.SetPosition(Vector3::Lerp(self.Position(), wanted, aBlend));
    self.LookAt(t->Position() + lookOffset);
}

} // namespace Engine
