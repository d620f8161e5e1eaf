/*
 * Gives a game object's body its mass, damping, constraints and motion, whether or not it is in
 * the physics world. While _physics is set, the Bullet body holds the velocity and pose, and
 * setters pass changes on to it; otherwise velocity is kept in the component's own fields and pose
 * in the transform. Setters that change settings store the value first, then ask PhysicsWorld to
 * apply it from the component. The enable and disable hooks join and leave that world, and the
 * other hooks report changes to it or to the body's colliders.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include <fmt/format.h>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/FieldList.h"

namespace Engine {

// Flags are gathered in a local and stored only once every entry has matched, so a non-array, a
// non-string entry or an unknown name reports an error and leaves aValue as it was. An empty array
// gives None, and a repeated name changes nothing because flags are combined with OR.
void FieldCodec<RigidbodyConstraints>::Read(const nlohmann::json& aJson, RigidbodyConstraints& aValue,
                                            FieldReader& aReader) {
    auto expected = [&] {
        std::string names;
        for (const auto& entry : kNames) names += (names.empty() ? "" : ", ") + std::string(entry.second);
        aReader.Error("expected an array of flags from " + names);
    };
    if (!aJson.is_array()) return expected();
    RigidbodyConstraints flags = RigidbodyConstraints::None;
    for (const auto& item : aJson) {
        const auto* found = item.is_string() ? std::find_if(kNames.begin(), kNames.end(),
                                                            [&](const auto& e) { return e.second == item.get<std::string>(); })
                                             : kNames.end();
        if (found == kNames.end()) return expected();
        flags = flags | found->first;
    }
    aValue = flags;
}

nlohmann::json FieldCodec<RigidbodyConstraints>::Write(const RigidbodyConstraints& aValue) {
    nlohmann::json out = nlohmann::json::array();
    // The name for bit n is read from kNames[n + 1], so the table must keep the bits' order: bit
    // 1, value 2, takes entry 2. No flags set gives an empty array, which Read turns back into
    // None.
    for (unsigned bit = 0; bit < 6; ++bit) {
        auto flag = static_cast<RigidbodyConstraints>(1u << bit);
        if (HasAny(aValue, flag)) out.push_back(std::string(kNames[bit + 1].second));
    }
    return out;
}

namespace {

// 1 where the axis moves freely, 0 where it is frozen.
Vector3 FreeAxes(RigidbodyConstraints aConstraints, RigidbodyConstraints aX, RigidbodyConstraints aY,
                 RigidbodyConstraints aZ) {
    return {HasAny(aConstraints, aX) ? 0.0f : 1.0f, HasAny(aConstraints, aY) ? 0.0f : 1.0f,
            HasAny(aConstraints, aZ) ? 0.0f : 1.0f};
}

} // namespace

// Used as a per-axis multiplier: FreezePositionY alone gives (1, 0, 1), so SetVelocity turns (3,
// -2, 1) into (3, 0, 1).
Vector3 LinearFreedom(RigidbodyConstraints aConstraints) {
    return FreeAxes(aConstraints, RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                    RigidbodyConstraints::FreezePositionZ);
}

Vector3 AngularFreedom(RigidbodyConstraints aConstraints) {
    return FreeAxes(aConstraints, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                    RigidbodyConstraints::FreezeRotationZ);
}

Rigidbody::Rigidbody() {
    // Room for one collider, taken with the component: a body enabled later (one waiting in a
    // pool, say) joins the world without allocating.
    _colliders.reserve(1);
    _shapeChildren.reserve(1);
}

Rigidbody::~Rigidbody() {
    // PhysicsWorld keeps raw pointers to its bodies, so one destroyed while still joined has to be
    // taken out here.
    if (_physics) _physics->Remove(*this);
}

void Rigidbody::Fields(FieldList<Rigidbody>& aFields) {
    aFields.Add("mass", &Rigidbody::_mass)
        .Add("drag", &Rigidbody::_drag)
        .Add("angularDrag", &Rigidbody::_angularDrag)
        .Add("useGravity", &Rigidbody::_useGravity)
        .Add("isKinematic", &Rigidbody::_isKinematic)
        .Add("constraints", &Rigidbody::_constraints);
}

void Rigidbody::SetMass(float aMass) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // the old mass then stays.
    if (!(aMass > 0.0f)) {
        Log::Error(fmt::format("Rigidbody: mass {} refused; it must be above 0", aMass), this);
        return;
    }
    _mass = aMass;
    if (_physics) _physics->ApplySettings(*this);
}

void Rigidbody::SetIsKinematic(bool aKinematic) {
    if (_isKinematic == aKinematic) return;
    _isKinematic = aKinematic;
    // Stored move targets belong to the kinematic state; dropping them keeps an old target from
    // being applied after the flag has changed and changed back.
    _hasMovePosition = _hasMoveRotation = false;
    _velocity = _angularVelocity = Vector3::Zero();
    if (!_physics) return;
    _body->setLinearVelocity(btVector3(0, 0, 0));
    _body->setAngularVelocity(btVector3(0, 0, 0));
    _physics->ApplySettings(*this);
    // What the body collides with, and whether a mesh may be part of it, change with the flag.
    _physics->BodyChanged(*this);
}

void Rigidbody::SetUseGravity(bool aUseGravity) {
    _useGravity = aUseGravity;
    if (_physics) _physics->ApplySettings(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints aConstraints) {
    // Must be stored before the velocity setters below run, as they mask with _constraints. A body
    // moving at (2, -5, 0) that gets FreezePositionY goes on at (2, 0, 0).
    _constraints = aConstraints;
    if (_physics) _physics->ApplySettings(*this);
    // Motion already under way stops on the newly frozen axes, not only new forces.
    SetVelocity(Velocity());
    SetAngularVelocity(AngularVelocity());
}

void Rigidbody::SetDrag(float aDrag) {
    // Checked before the clamp, since std::clamp would let NaN through. Finite values outside the
    // range are pulled in, so 1.5 becomes 1.
    if (!_finite.Accept(aDrag, 0, "drag", this)) return;
    _drag = std::clamp(aDrag, 0.0f, 1.0f);
    if (_physics) _physics->ApplySettings(*this);
}

void Rigidbody::SetAngularDrag(float aAngularDrag) {
    if (!_finite.Accept(aAngularDrag, 1, "angularDrag", this)) return;
    _angularDrag = std::clamp(aAngularDrag, 0.0f, 1.0f);
    if (_physics) _physics->ApplySettings(*this);
}

Vector3 Rigidbody::Velocity() const { return _physics ? FromBullet(_body->getLinearVelocity()) : _velocity; }

void Rigidbody::SetVelocity(Vector3 aVelocity) {
    if (!_finite.Accept(aVelocity, 2, "velocity", this)) return;
    Vector3 allowed = Vector3::Scale(aVelocity, LinearFreedom(_constraints));
    if (!_physics) {
        _velocity = allowed;
        return;
    }
    _body->setLinearVelocity(ToBullet(allowed));
    // Setting a velocity in Bullet does not wake a sleeping body, so it is activated explicitly.
    _body->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    return _physics ? FromBullet(_body->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 aAngularVelocity) {
    if (!_finite.Accept(aAngularVelocity, 3, "angular velocity", this)) return;
    Vector3 allowed = Vector3::Scale(aAngularVelocity, AngularFreedom(_constraints));
    if (!_physics) {
        _angularVelocity = allowed;
        return;
    }
    _body->setAngularVelocity(ToBullet(allowed));
    _body->activate(true);
}

void Rigidbody::AddForce(Vector3 aForce, ForceMode aMode) {
    // Kinematic bodies ignore forces in all modes.
    if (_isKinematic) return;
    if (!_finite.Accept(aForce, 4, "force", this)) return;
    switch (aMode) {
    case ForceMode::Force:
        // Outside the physics world a continuous force is dropped, while the other two modes still
        // change the stored velocity.
        if (_physics) _body->applyCentralForce(ToBullet(aForce));  // cleared after the next step
        break;
    // An impulse is divided by the mass: 10 on a mass of 2 adds 5 to the velocity. Going through
    // SetVelocity also removes the part along frozen axes.
    case ForceMode::Impulse: SetVelocity(Velocity() + aForce / _mass); break;
    case ForceMode::VelocityChange: SetVelocity(Velocity() + aForce); break;
    }
    if (_physics) _body->activate(true);
}

Vector3 Rigidbody::Position() const {
    return _physics ? FromBullet(_body->getWorldTransform().getOrigin()) : GetTransform().Position();
}

Quaternion Rigidbody::Rotation() const {
    return _physics ? FromBullet(_body->getWorldTransform().getRotation()) : GetTransform().Rotation();
}

void Rigidbody::SetPosition(Vector3 aPosition) {
    if (!_finite.Accept(aPosition, 5, "position", this)) return;
    // A direct placement cancels a pending MovePosition, which would otherwise still pull the body
    // to its older target.
    _hasMovePosition = false;
    GetTransform().SetPosition(aPosition);
    if (_physics) _physics->Teleport(*this);
}

void Rigidbody::SetRotation(Quaternion aRotation) {
    if (!_finite.Accept(aRotation, 6, "rotation", this)) return;
    _hasMoveRotation = false;
    GetTransform().SetRotation(aRotation);
    if (_physics) _physics->Teleport(*this);
}

void Rigidbody::MovePosition(Vector3 aPosition) {
    if (!_finite.Accept(aPosition, 5, "position", this)) return;
    // Only a kinematic body in the physics world keeps a target for later; any other is placed at
    // once. A second call before the target is used replaces the first.
    if (!_physics || !_isKinematic) return SetPosition(aPosition);
    _movePosition = aPosition;
    _hasMovePosition = true;
}

void Rigidbody::MoveRotation(Quaternion aRotation) {
    if (!_finite.Accept(aRotation, 6, "rotation", this)) return;
    if (!_physics || !_isKinematic) return SetRotation(aRotation);
    _moveRotation = aRotation.Normalized();
    _hasMoveRotation = true;
}

// A body outside the physics world counts as awake, and so does one that Bullet has only marked as
// wanting to deactivate.
bool Rigidbody::IsSleeping() const { return _physics && _body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::OnEnable() {
    if (!(_mass > 0.0f)) {
        // A data file may hold any number; a body needs a positive mass to move and take impulses.
        Log::Error(fmt::format("Rigidbody: mass {} refused; it must be above 0, using 1", _mass), this);
        _mass = 1.0f;
    }
    // In a world without a PhysicsWorld module the body does not join, and its setters go on
    // working on the component's fields and transform.
    if (auto* physics = GetWorld().GetModule<PhysicsWorld>()) physics->Add(*this);
}

void Rigidbody::OnDisable() {
    if (_physics) _physics->Remove(*this);
}

void Rigidbody::OnTransformParentChanged() {
    if (_physics) _physics->BodyReparented(*this);
}

void Rigidbody::OnLayerChanged() {
    if (_physics) _physics->LayerChanged();
}

void Rigidbody::OnSiblingAdded(Component&) {
    // A component added to the body's object may listen for contacts of any collider the body
    // holds, so each of them is told.
    for (Collider* collider : _colliders) collider->ListenersChanged();
}

void Rigidbody::OnSiblingDestroying(Component&) {
    for (Collider* collider : _colliders) collider->ListenersChanged();
}

} // namespace Engine
