#pragma once
// Base of the joints: holds the Rigidbody on its own object to `connectedBody` (or to its place
// in the world when none is set) at `anchor`, a point in the object's local space. The joint
// forms once both bodies are in the physics world, in the pose they have then; the two bodies
// do not collide with each other while joined.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/FiniteGuard.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace Engine {

template <class T>
class FieldList;
class PhysicsWorld;
class Rigidbody;

class Joint : public Behaviour {
public:
    Joint();
    ~Joint() override;

    static void Fields(FieldList<Joint>& aFields);

    Rigidbody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* aBody);
    Vector3 Anchor() const { return _anchor; }
    void SetAnchor(Vector3 aAnchor);
    // The joint's main axis in the object's local space (hinge axis, twist axis).
    Vector3 Axis() const { return _axis; }
    void SetAxis(Vector3 aAxis);

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Which axis of Bullet's constraint frame the joint's axis maps to.
    virtual Vector3 FrameAxis() const = 0;
    // The constraint between the bodies, frames given in each body's space; aOther is Bullet's
    // fixed body when the joint holds aOwn to the world.
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& aOwn, const btTransform& aOwnFrame,
                                                                btRigidBody& aOther,
                                                                const btTransform& aOtherFrame) const = 0;
    // Call when a field that shapes the joint changes; it forms again before the next step.
    void JointChanged();

private:
    friend class PhysicsWorld;

    ObjectRef<Rigidbody> _connectedBody;
    Vector3 _anchor;
    Vector3 _axis = Vector3::Right();
    FiniteGuard _finite;  // anchor and axis handed to the setters

    PhysicsWorld* _physics = nullptr;
    std::unique_ptr<btTypedConstraint> _constraint;
    Rigidbody* _ownBody = nullptr;    // the bodies the constraint was formed between
    Rigidbody* _otherBody = nullptr;
    bool _missingBodyReported = false;
};

} // namespace Engine
