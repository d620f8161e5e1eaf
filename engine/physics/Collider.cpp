/*
 * Connects a collider component to the physics world: enabling registers it, and later changes are
 * passed on only while _physics is set. Shape and listener changes just set flags here, so the
 * costly rebuilding is left for later.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include <btBulletCollisionCommon.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/FieldList.h"

namespace Engine {

Collider::Collider() {
    // Room for the behaviours of a usual object, taken with the component: a collider enabled
    // later (one waiting in a pool, say) hears its first contact without allocating.
    _listeners.reserve(4);
}

Collider::~Collider() {
    // The physics world works with the collider by reference, so it must let go before the object
    // is gone.
    if (_physics) _physics->Remove(*this);
}

void Collider::Fields(FieldList<Collider>& aFields) { aFields.Add("isTrigger", &Collider::_isTrigger); }

void Collider::SetIsTrigger(bool aTrigger) {
    if (_isTrigger == aTrigger) return;
    _isTrigger = aTrigger;
    if (_physics) _physics->ColliderChanged(*this);
}

void Collider::OnEnable() {
    // Without a physics module the collider simply stays unregistered.
    if (auto* physics = GetWorld().GetModule<PhysicsWorld>()) physics->Add(*this);
}

void Collider::OnDisable() {
    if (_physics) _physics->Remove(*this);
}

void Collider::OnTransformParentChanged() {
    if (_physics) _physics->ColliderReparented(*this);
}

void Collider::OnLayerChanged() {
    if (_physics) _physics->LayerChanged();
}

void Collider::OnSiblingAdded(Component&) { ListenersChanged(); }

void Collider::OnSiblingDestroying(Component&) { ListenersChanged(); }

void Collider::ShapeChanged() {
    // Set even while unregistered, so the change is not lost before the collider joins a world.
    _shapeDirty = true;
    if (_physics) _physics->ColliderChanged(*this);
}

void Collider::ReleaseShape() { _shape.reset(); }

float Collider::PositiveSize(float aValue, const char* aField) const {
    constexpr float kSmallest = 0.001f;
    // NaN fails the comparison and infinity the second test; zero, negative and tiny values also
    // end up as 0.001.
    if (aValue >= kSmallest && std::isfinite(aValue)) return aValue;
    Log::Error(fmt::format("{}: '{}' is {} (scale included); it must be a finite number above 0", TypeName(), aField,
                           aValue),
               this);
    return kSmallest;
}

} // namespace Engine
