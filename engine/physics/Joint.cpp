/*
 * Keeps a joint registered with the physics world while it is enabled. PhysicsWorld sets _physics
 * on Add and clears it on Remove, so the destructor does nothing after OnDisable.
 */
#include "engine/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/FieldList.h"

namespace Engine {

Joint::Joint() = default;

Joint::~Joint() {
    if (_physics) _physics->Remove(*this);
}

void Joint::Fields(FieldList<Joint>& aFields) {
    aFields.Add("connectedBody", &Joint::_connectedBody).Add("anchor", &Joint::_anchor).Add("axis", &Joint::_axis);
}

void Joint::SetConnectedBody(Rigidbody* aBody) {
    _connectedBody = aBody;
    JointChanged();
}

void Joint::SetAnchor(Vector3 aAnchor) {
    if (!_finite.Accept(aAnchor, 0, "anchor", this)) return;
    _anchor = aAnchor;
    JointChanged();
}

void Joint::SetAxis(Vector3 aAxis) {
    if (!_finite.Accept(aAxis, 1, "axis", this)) return;
    _axis = aAxis;
    JointChanged();
}

void Joint::OnEnable() {
    if (auto* physics = GetWorld().GetModule<PhysicsWorld>()) physics->Add(*this);
}

void Joint::OnDisable() {
    if (_physics) _physics->Remove(*this);
}

// Only drops the constraint; FormJoints makes a new one before the next step, so several changes
// in a row cost one rebuild.
void Joint::JointChanged() {
    if (_physics) _physics->Unform(*this);
}

} // namespace Engine
