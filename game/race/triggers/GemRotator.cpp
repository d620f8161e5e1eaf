/*
 * Each instance runs its own clock and feeds it to two AnimItem curves every frame, one for local
 * height and one for yaw.
 */
#include "game/race/triggers/GemRotator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/FieldList.h"
#include "framework/utils/ZelRandom.h"

void GemRotator::AnimItem::Fields(Engine::FieldList<AnimItem>& aFields) {
    aFields.Add("speed", &AnimItem::speed).Add("amplitude", &AnimItem::amplitude).Add("offset", &AnimItem::offset);
}

// Swings between offset - amplitude and offset + amplitude: offset 1 and amplitude 0.5 give 0.5 to
// 1.5, starting at the top when aTime is 0.
float GemRotator::AnimItem::At(float aTime) const { return offset + std::cos(aTime * speed) * amplitude; }

void GemRotator::Fields(Engine::FieldList<GemRotator>& aFields) {
    aFields.Add("levitation", &GemRotator::levitation).Add("rotation", &GemRotator::rotation);
}

void GemRotator::OnCreate() {
    _t.Reset(&GetTransform());
    _time = Zelkit::Utils::ZelRandom::Range(0.0f, 5.5f);
}

void GemRotator::OnUpdate() {
    Engine::Transform* t = _t.Get();
    if (!t) return;
    _time += GetWorld().GetTime().DeltaTime();
    // Read back each frame so that only yaw and height are replaced.
    Engine::Vector3 angles = t->LocalEulerAngles();
    t->SetLocalEulerAngles({angles.x, rotation.At(_time), angles.z});
    Engine::Vector3 local = t->LocalPosition();
    t->SetLocalPosition({local.x, levitation.At(_time), local.z});
}
