/*
 * Keeps a Bullet world in step with the engine's bodies, colliders and joints. Changes mostly set
 * dirty flags, which OnFixedStep works off: colliders find their body, bodies rebuild their shape,
 * static colliders and triggers get objects of their own. Moves made by code are then copied into
 * Bullet, the step runs, simulated poses go back to the transforms, and the contact callbacks come
 * last. Leaving is handled at once, since a component may be freed before the next step. The
 * synced pose and version tell a move by code from one written here.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

// Decides which pairs of Bullet objects are worth a closer look (see the header). Bullet asks for
// every overlap it finds among moving objects each step, so it reads only the Bullet objects: each
// carries its layer and a description of its side (see Describe).
struct PhysicsWorld::PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const ProjectSettings& aSettings) : settings(aSettings) {}

    bool needBroadphaseCollision(btBroadphaseProxy* aProxy0, btBroadphaseProxy* aProxy1) const override {
        const auto& a = *static_cast<const btCollisionObject*>(aProxy0->m_clientObject);
        const auto& b = *static_cast<const btCollisionObject*>(aProxy1->m_clientObject);
        const int sideA = a.getUserIndex3();
        const int sideB = b.getUserIndex3();
        const int bodyA = sideA >> kBodyShift;
        const int bodyB = sideB >> kBodyShift;
        // Static triggers end here too, so a static trigger hears only of colliders that move with
        // a body.
        if (bodyA == 0 && bodyB == 0) return false;  // static against static
        if (bodyA == bodyB) return false;            // parts of one body
        // At least one side must be dynamic or a trigger: a solid kinematic body against static
        // ground is dropped, while the same body against a trigger goes on to the layer test.
        if (((sideA | sideB) & (kDynamic | kTrigger)) == 0) return false;
        return settings.LayersCollide(a.getUserIndex2(), b.getUserIndex2());
    }

    // A side: the number of the body it moves with (0 when static), whether it is a trigger and
    // whether it is a dynamic body.
    static constexpr int kDynamic = 1;
    static constexpr int kTrigger = 2;
    static constexpr int kBodyShift = 2;
    static void Describe(btCollisionObject& aObject, int aLayer, int aBody, bool aTrigger, bool aDynamic) {
        aObject.setUserIndex2(aLayer);
        // The flags take the two low bits and the body's number the rest. Dynamic body 5 gives 5
        // << 2 | 1 = 21 and a trigger riding on it 5 << 2 | 2 = 22; shifted back, both give 5, so
        // they count as one body. A solid static collider is 0.
        aObject.setUserIndex3(aBody << kBodyShift | (aTrigger ? kTrigger : 0) | (aDynamic ? kDynamic : 0));
    }

    const ProjectSettings& settings;
};

// The dynamics world keeps plain pointers to the dispatcher, broadphase, solver and configuration,
// so all of them must outlive it.
PhysicsWorld::PhysicsWorld(World& aWorld)
    : _world(aWorld),
      _configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _filter(std::make_unique<PairFilter>(aWorld.Settings())),
      _dynamics(std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                          _configuration.get())) {
    // This callback replaces Bullet's own group and mask test, which is why objects are added
    // below without groups or masks.
    _dynamics->getPairCache()->setOverlapFilterCallback(_filter.get());
    _dynamics->setGravity(ToBullet(_gravity));
    // Static colliders update their bounds only when code moves them.
    _dynamics->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Normally every component has left already (the world's objects go before its modules).
    for (Joint* joint : _joints) {
        // Constraints go first, because they refer to the Bullet bodies freed below.
        Unform(*joint);
        // With the pointer cleared, a component that outlives this world does not call back into
        // it from its destructor.
        joint->_physics = nullptr;
    }
    for (Collider* collider : _colliders) {
        RemoveOwnObject(*collider);
        collider->_physics = nullptr;
        collider->SetBody(nullptr);
    }
    for (Rigidbody* body : _bodies) {
        if (body->_inWorld) _dynamics->removeRigidBody(body->_body.get());
        body->_body.reset();
        body->_compound.reset();
        body->_colliders.clear();
        body->_shapeChildren.clear();
        body->_physics = nullptr;
    }
}

void PhysicsWorld::SetGravity(Vector3 aGravity) {
    if (!_finite.Accept(aGravity, 0, "gravity", nullptr)) return;
    _gravity = aGravity;
    _dynamics->setGravity(ToBullet(aGravity));
    for (Rigidbody* body : _bodies) body->_body->activate(true);
}

// The order matters. Rebuild comes first so the later passes see current shapes and objects. Moved
// static colliders wake their neighbours twice: before the step through the contacts already
// known, after it through those the step found. They settle only then, as the second pass still
// needs their mark. Contacts are reported last, so callbacks see the new poses, and what they
// change is picked up by the next step's Rebuild.
void PhysicsWorld::OnFixedStep(float aStep) {
    Rebuild();
    FormJoints();
    FollowLayers();
    FollowTransforms();
    WakeBodiesTouchingMovedColliders();
    // Zero substeps makes Bullet advance by exactly aStep, with no accumulated remainder and no
    // interpolation.
    _dynamics->stepSimulation(aStep, 0);
    WakeBodiesTouchingMovedColliders();
    SettleMovedColliders();
    WriteBack();
    _contacts.Report(*_dispatcher);
}

// ---- registration ----

void PhysicsWorld::Add(Rigidbody& aBody) {
    // Puts the body on the list with the pose of its transform and the velocity it last had. It
    // enters the Bullet world only when Rebuild reaches it, because its shape is not known before
    // its colliders are attached.
    aBody._physics = this;
    aBody._transform = &aBody.GetTransform();
    InsertByDepth(aBody);

    // A body that was here before brings its Bullet body and compound back (see Remove).
    if (!aBody._body) {
        aBody._compound = std::make_unique<btCompoundShape>(false);
        btRigidBody::btRigidBodyConstructionInfo info(aBody._mass, nullptr, aBody._compound.get());
        aBody._body = std::make_unique<btRigidBody>(info);
        aBody._body->setUserIndex(ContactTracker::kBodyObject);
        aBody._body->setUserPointer(&aBody);
        // The number identifies the body to PairFilter, where 0 stands for static. It is given
        // along with the Bullet body, so a body that rejoins keeps it.
        aBody._number = _nextBodyNumber++;
    }
    // Forces and interpolation velocities left from an earlier stay would otherwise act in the
    // first step.
    aBody._body->clearForces();
    aBody._body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    aBody._body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    const Transform& t = aBody.GetTransform();
    aBody._syncedPosition = t.Position();
    aBody._syncedRotation = t.Rotation();
    aBody._syncedVersion = t.PoseVersion();
    btTransform pose = ToBullet(aBody._syncedPosition, aBody._syncedRotation);
    aBody._body->setWorldTransform(pose);
    aBody._body->setInterpolationWorldTransform(pose);
    aBody._body->setLinearVelocity(ToBullet(aBody._velocity));
    aBody._body->setAngularVelocity(ToBullet(aBody._angularVelocity));
    // Makes WriteBack write the pose at least once, even if the body is asleep after its first
    // step.
    aBody._wasAwake = true;
    ApplySettings(aBody);
    aBody._rebuild = true;
    // Colliders below it may belong to it now.
    for (Collider* collider : _colliders)
        if (collider->GetTransform().IsChildOf(t)) collider->_attachDirty = true;
    _structureDirty = true;
}

// Depth is the number of ancestors in the hierarchy, and _bodies stays sorted by it, so WriteBack
// meets parents before children. upper_bound puts a newcomer behind its equals: depth 1 goes into
// 0, 1, 1, 2 at index 3.
void PhysicsWorld::InsertByDepth(Rigidbody& aBody) {
    aBody._depth = 0;
    for (const Transform* t = aBody.GetTransform().Parent(); t; t = t->Parent()) ++aBody._depth;
    auto at = std::upper_bound(_bodies.begin(), _bodies.end(), aBody._depth,
                               [](int depth, const Rigidbody* b) { return depth < b->_depth; });
    _bodies.insert(at, &aBody);
}

void PhysicsWorld::Remove(Rigidbody& aBody) {
    for (Joint* joint : _joints)
        if (joint->_ownBody == &aBody || joint->_otherBody == &aBody) Unform(*joint);
    // The velocity is saved on the component, and Add gives it back when the body joins again.
    aBody._velocity = FromBullet(aBody._body->getLinearVelocity());
    aBody._angularVelocity = FromBullet(aBody._body->getAngularVelocity());
    if (aBody._inWorld) _dynamics->removeRigidBody(aBody._body.get());
    aBody._inWorld = false;
    // The Bullet body and its emptied compound stay with the component: a body that is enabled
    // again (say, taken from a pool) joins without allocating them anew.
    ClearShape(aBody);
    aBody._body->setCollisionShape(aBody._compound.get());
    std::erase(_bodies, &aBody);
    aBody._physics = nullptr;

    // Its colliders' overlaps end now (told on the body's object too); they find a new body, or
    // become static, before the next step.
    std::vector<Collider*> colliders;
    // The list is moved to a local one first, because the exit callbacks below may add or remove
    // colliders while it is being walked.
    colliders.swap(aBody._colliders);
    // All the objects leave Bullet before the first callback runs, so no callback finds the body
    // half removed.
    for (Collider* collider : colliders) RemoveOwnObject(*collider);
    for (Collider* collider : colliders) _contacts.Forget(*collider);
    for (Collider* collider : colliders)
        if (collider->_physics == this && collider->_body == &aBody) {
            // Callbacks have run by now, so a collider that left the world or went to another body
            // meanwhile is passed over.
            collider->SetBody(nullptr);
            collider->_attachDirty = true;
            collider->_objectDirty = true;
            _structureDirty = true;
        }
    // The list's storage goes back to the body for the next time it joins.
    colliders.clear();
    if (aBody._colliders.empty()) aBody._colliders.swap(colliders);
}

void PhysicsWorld::Add(Collider& aCollider) {
    aCollider._physics = this;
    // Each registration takes a new, higher number. ContactTracker keys and orders its pairs by
    // it, so a collider that comes back counts as a new one and is reported after those already
    // there.
    aCollider._sequence = _nextSequence++;
    aCollider.SetBody(nullptr);
    aCollider._attachDirty = true;
    // The shape of before serves again unless the scale changed while the collider was away.
    if (!(aCollider.GetTransform().LossyScale() == aCollider._shapeScale)) aCollider._shapeDirty = true;
    aCollider._objectDirty = true;
    _colliders.push_back(&aCollider);
    _structureDirty = true;
}

void PhysicsWorld::Remove(Collider& aCollider) {
    Rigidbody* body = aCollider._body;
    if (body) {
        // Out of the body's shape at once: the shape may be freed before the next step.
        auto& children = body->_shapeChildren;
        // Only solid colliders that made it into the compound are listed here; triggers and
        // colliders left out of the shape are not found. Position in _shapeChildren must equal the
        // child index in the compound, as ContactTracker looks colliders up by that index. Taking
        // index 1 out of A, B, C, D leaves A, D, C in both.
        if (auto it = std::find(children.begin(), children.end(), &aCollider); it != children.end()) {
            // Bullet fills the hole with its last child; the index map does the same.
            auto index = static_cast<int>(it - children.begin());
            body->_compound->removeChildShapeByIndex(index);
            body->_compound->recalculateLocalAabb();
            *it = children.back();
            children.pop_back();
            // It may have been the body's whole shape (see RebuildBody).
            body->_body->setCollisionShape(body->_compound.get());
        }
        std::erase(body->_colliders, &aCollider);
        // The body still has the mass properties of its old shape until Rebuild computes them
        // anew.
        body->_rebuild = true;
        _structureDirty = true;
    }
    RemoveOwnObject(aCollider);
    std::erase(_colliders, &aCollider);
    aCollider._physics = nullptr;
    // Comes after the collider is off every list and its _physics is cleared, because the exit
    // callbacks run in here and may register it again.
    _contacts.Forget(aCollider);
    if (!aCollider._physics) aCollider.SetBody(nullptr);  // unless a callback brought it back
}

void PhysicsWorld::Add(Joint& aJoint) {
    aJoint._physics = this;
    aJoint._missingBodyReported = false;
    _joints.push_back(&aJoint);
}

void PhysicsWorld::Remove(Joint& aJoint) {
    Unform(aJoint);
    std::erase(_joints, &aJoint);
    aJoint._physics = nullptr;
}

// ---- changes ----

void PhysicsWorld::ApplySettings(Rigidbody& aBody) {
    // Copies the component's settings to its Bullet body. RebuildBody calls it again once the
    // colliders are in the compound, since the inertia depends on them.
    btRigidBody& body = *aBody._body;
    if (aBody._isKinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        // Setting a mass of zero makes Bullet mark the body static, so that flag is cleared after
        // it and the kinematic one set instead.
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        // Kinematic bodies must not fall asleep, or Bullet would stop following their moves.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        // The inertia comes from the compound even when the body collides through a single shape.
        // Without children it stays zero, which Bullet treats as no turning under torque.
        if (aBody._compound->getNumChildShapes() > 0) aBody._compound->calculateLocalInertia(aBody._mass, inertia);
        body.setMassProps(aBody._mass, inertia);
        body.setCollisionFlags(body.getCollisionFlags() &
                               ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
        // A body that was kinematic before must be able to sleep again. Plain activate does not
        // lift DISABLE_DEACTIVATION, so the state is forced.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.updateInertiaTensor();
    // Bullet stores gravity as a force: set it after the mass.
    if (aBody._useGravity && !aBody._isKinematic) {
        // The flag also counts later: addRigidBody gives the world's gravity to a dynamic body
        // unless this flag forbids it.
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBullet(_gravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.setLinearFactor(ToBullet(LinearFreedom(aBody._constraints)));
    body.setAngularFactor(ToBullet(AngularFreedom(aBody._constraints)));
    body.setDamping(aBody._drag, aBody._angularDrag);
    DescribeForFilter(aBody);
}

void PhysicsWorld::DescribeForFilter(Rigidbody& aBody) {
    PairFilter::Describe(*aBody._body, aBody._layer, aBody._number, false, !aBody._isKinematic);
}

void PhysicsWorld::DescribeForFilter(Collider& aCollider) {
    // Uses the trigger state and layer the object was built with, not the current ones, so that
    // the filter's data matches the object's flags. The dynamic bit stays off, since these objects
    // are static or follow a body.
    PairFilter::Describe(*aCollider._object, aCollider._objectLayer, aCollider._body ? aCollider._body->_number : 0,
                         aCollider._builtAsTrigger, false);
}

void PhysicsWorld::BodyChanged(Rigidbody& aBody) {
    aBody._rebuild = true;
    _structureDirty = true;
}

void PhysicsWorld::ColliderChanged(Collider& aCollider) {
    if (aCollider._body) aCollider._body->_rebuild = true;
    aCollider._objectDirty = true;
    _structureDirty = true;
}

void PhysicsWorld::Teleport(Rigidbody& aBody) {
    const Transform& t = aBody.GetTransform();
    // Recording the pose as synced keeps FollowTransforms from taking the same move for a new one.
    aBody._syncedPosition = t.Position();
    aBody._syncedRotation = t.Rotation();
    aBody._syncedVersion = t.PoseVersion();
    btTransform pose = ToBullet(aBody._syncedPosition, aBody._syncedRotation);
    aBody._body->setWorldTransform(pose);
    aBody._body->setInterpolationWorldTransform(pose);  // no velocity from the jump
    aBody._body->activate(true);
}

void PhysicsWorld::BodyReparented(Rigidbody& aBody) {
    // Its place in the write-back order follows its new depth.
    std::erase(_bodies, &aBody);
    InsertByDepth(aBody);
}

void PhysicsWorld::ColliderReparented(Collider& aCollider) {
    // Its body may have changed, and with it its offset (and, for a local move, its scale).
    aCollider._attachDirty = true;
    aCollider._shapeDirty = true;
    ColliderChanged(aCollider);
}

void PhysicsWorld::Unform(Joint& aJoint) {
    // The world must let go of the constraint before it is freed. The joint itself stays on the
    // list, and FormJoints tries it again in the next step.
    if (aJoint._constraint) _dynamics->removeConstraint(aJoint._constraint.get());
    aJoint._constraint.reset();
    aJoint._ownBody = nullptr;
    aJoint._otherBody = nullptr;
}

// ---- before a step ----

void PhysicsWorld::Rebuild() {
    // Three passes that feed each other: attaching marks bodies for a rebuild, rebuilding a body
    // computes collider offsets and marks their objects, and the last pass uses those offsets.
    if (!_structureDirty) return;
    _structureDirty = false;
    for (Collider* collider : _colliders)
        if (collider->_attachDirty) Attach(*collider);
    for (Rigidbody* body : _bodies)
        if (body->_rebuild) RebuildBody(*body);
    for (Collider* collider : _colliders)
        if (collider->_objectDirty) RebuildOwnObject(*collider);
}

// Looks on the collider's own object first, then upwards. Bodies that are not registered here are
// skipped, so with a disabled body on the parent the collider goes to the grandparent's, or
// becomes static if there is none.
Rigidbody* PhysicsWorld::NearestBody(const Collider& aCollider) const {
    for (const Transform* t = &aCollider.GetTransform(); t; t = t->Parent())
        for (const auto& component : t->GetGameObject().Components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->_physics == this) return body;
    return nullptr;
}

void PhysicsWorld::Attach(Collider& aCollider) {
    aCollider._attachDirty = false;
    Rigidbody* body = NearestBody(aCollider);
    // Nothing changed, so the body is spared a rebuild.
    if (body == aCollider._body) return;
    Detach(aCollider);
    aCollider.SetBody(body);
    if (body) {
        body->_colliders.push_back(&aCollider);
        body->_rebuild = true;
    }
    aCollider._objectDirty = true;
}

void PhysicsWorld::Detach(Collider& aCollider) {
    if (!aCollider._body) return;
    std::erase(aCollider._body->_colliders, &aCollider);
    // The former body must lose this collider from its shape as well.
    aCollider._body->_rebuild = true;
    aCollider.SetBody(nullptr);
}

void PhysicsWorld::ColliderPose(const Collider& aCollider, Vector3& aPosition, Quaternion& aRotation) {
    const Transform& t = aCollider.GetTransform();
    aRotation = t.Rotation();
    // The centre is scaled, then turned, then moved: a centre of (0, 1, 0) at scale 2 on an
    // unrotated object at (5, 0, 0) ends up at (5, 2, 0). The sign of the scale counts here, so a
    // mirrored object mirrors its centre.
    aPosition = t.Position() + aRotation * Vector3::Scale(aCollider.LocalCenter(), t.LossyScale());
}

void PhysicsWorld::RebuildShape(Collider& aCollider) {
    Vector3 scale = aCollider.GetTransform().LossyScale();
    // The old shape goes before CreateShape runs, since a mesh collider frees the arrays it reads
    // there.
    aCollider._shape.reset();
    // Shapes get the size without the sign, so a scale of (-2, 1, 1) gives the same shape as (2,
    // 1, 1). The signed scale is remembered for the comparison in Add.
    aCollider._shape = aCollider.CreateShape({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    aCollider._shapeScale = scale;
    aCollider._shapeDirty = false;
}

void PhysicsWorld::ClearShape(Rigidbody& aBody) {
    btCompoundShape& compound = *aBody._compound;
    // Bullet moves the last child into a freed place; going from the end, nothing has to move.
    for (int i = compound.getNumChildShapes() - 1; i >= 0; --i) compound.removeChildShapeByIndex(i);
    compound.recalculateLocalAabb();
    aBody._shapeChildren.clear();
}

void PhysicsWorld::RebuildBody(Rigidbody& aBody) {
    aBody._rebuild = false;
    // Out of the world first: Bullet's cached pairs and contacts were made for the old shape and
    // go with the body.
    if (aBody._inWorld) _dynamics->removeRigidBody(aBody._body.get());
    aBody._inWorld = false;

    const Transform& t = aBody.GetTransform();
    const Vector3 bodyPosition = t.Position();
    const Quaternion toBody = Quaternion::Inverse(t.Rotation());
    ClearShape(aBody);
    btCompoundShape& compound = *aBody._compound;
    for (Collider* collider : aBody._colliders) {
        Vector3 position;
        Quaternion rotation;
        ColliderPose(*collider, position, rotation);
        // The collider's pose in the body's space, without scale. It stays fixed until the next
        // rebuild, so riding triggers can be placed from the body's pose alone.
        collider->_offsetPosition = toBody * (position - bodyPosition);
        collider->_offsetRotation = (toBody * rotation).Normalized();
        collider->_objectDirty = true;  // a trigger gets (a solid one loses) an object of its own
        if (collider->_isTrigger) continue;
        if (!aBody._isKinematic && !collider->SupportsDynamicBody()) {
            Log::Warning(collider->TypeName() + " cannot be part of a simulated body; it is left out of its shape",
                         collider);
            continue;
        }
        if (collider->_shapeDirty) {
            // A collider that was a trigger or static until now may still have an object in the
            // world that points to the old shape.
            RemoveOwnObject(*collider);
            RebuildShape(*collider);
        }
        if (!collider->_shape) continue;
        // Both lists grow together, which keeps the child index equal to the place in
        // _shapeChildren.
        compound.addChildShape(ToBullet(collider->_offsetPosition, collider->_offsetRotation), collider->_shape.get());
        aBody._shapeChildren.push_back(collider);
    }
    // A body whose one collider sits on its own object, centred on its origin, collides through
    // that collider's shape: Bullet's compound pairs cost more to step and allocate as they form.
    btCollisionShape* shape = &compound;
    if (aBody._shapeChildren.size() == 1) {
        // The collider stays in _shapeChildren, so ContactTracker still finds it, although contact
        // points then carry no compound child index.
        const Collider& only = *aBody._shapeChildren.front();
        if (&only.GetGameObject() == &aBody.GetGameObject() && only.LocalCenter() == Vector3::Zero())
            shape = only._shape.get();
    }
    aBody._body->setCollisionShape(shape);
    ApplySettings(aBody);
    // Layer and filter data must be set before the body is added, because the broadphase may ask
    // the filter about it right away.
    aBody._layer = aBody.GetGameObject().Layer();
    DescribeForFilter(aBody);
    _dynamics->addRigidBody(aBody._body.get());
    aBody._inWorld = true;
    // The shape may have changed under a sleeping body, which would otherwise hang where it was.
    aBody._body->activate(true);
}

void PhysicsWorld::RemoveOwnObject(Collider& aCollider) {
    if (!aCollider._objectInWorld) return;
    _dynamics->removeCollisionObject(aCollider._object.get());
    // The Bullet object itself is kept for reuse. The lists in _staticObjects and _ridingObjects
    // hold plain pointers, so every change of membership has to flag them for renewal.
    aCollider._objectInWorld = false;
    _ownObjectsChanged = true;
}

// Ends in one of two states: an object in the world that matches the collider's current shape,
// trigger state and layer, or no object at all.
void PhysicsWorld::RebuildOwnObject(Collider& aCollider) {
    aCollider._objectDirty = false;
    RemoveOwnObject(aCollider);
    // Static colliders and triggers are objects of their own; solid colliders of a body are
    // part of its compound.
    if (aCollider._body && !aCollider._isTrigger) {
        aCollider._object.reset();
        return;
    }
    if (aCollider._shapeDirty) RebuildShape(aCollider);
    if (!aCollider._shape) {
        aCollider._object.reset();
        return;
    }
    if (!aCollider._object) {
        aCollider._object = std::make_unique<btCollisionObject>();
        aCollider._object->setUserIndex(ContactTracker::kColliderObject);
        aCollider._object->setUserPointer(&aCollider);
    }
    btCollisionObject& object = *aCollider._object;
    object.setCollisionShape(aCollider._shape.get());
    // Solid colliders of a body returned above, so one with a body here is a trigger riding on it.
    int flags = aCollider._body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (aCollider._isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    // Objects riding on a body are checked every step; static ones only wake up with a body.
    object.forceActivationState(aCollider._body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (aCollider._body) {
        // Placed from the body's pose in Bullet and the offset RebuildBody computed, the same way
        // FollowTransforms moves it later.
        object.setWorldTransform(aCollider._body->_body->getWorldTransform() *
                                 ToBullet(aCollider._offsetPosition, aCollider._offsetRotation));
    } else {
        const Transform& t = aCollider.GetTransform();
        // The transform's own pose is recorded, not the shape's, as FollowTransforms compares
        // transforms.
        aCollider._syncedPosition = t.Position();
        aCollider._syncedRotation = t.Rotation();
        aCollider._syncedVersion = t.PoseVersion();
        Vector3 position;
        Quaternion rotation;
        ColliderPose(aCollider, position, rotation);
        object.setWorldTransform(ToBullet(position, rotation));
    }
    aCollider._builtAsTrigger = aCollider._isTrigger;
    aCollider._objectLayer = aCollider.GetGameObject().Layer();
    DescribeForFilter(aCollider);
    _dynamics->addCollisionObject(&object);
    aCollider._objectInWorld = true;
    _ownObjectsChanged = true;
}

// Tries every joint without a constraint, so one that fails now is tried again each step until its
// bodies are there.
void PhysicsWorld::FormJoints() {
    for (Joint* joint : _joints) {
        if (joint->_constraint) continue;
        Rigidbody* own = nullptr;
        for (const auto& component : joint->GetGameObject().Components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->_physics == this) {
                own = body;
                break;
            }
        Rigidbody* other = joint->_connectedBody.Get();
        if (!own || own == other) {
            // Logged once per registration, since the joint would otherwise repeat it every step.
            if (!joint->_missingBodyReported)
                Log::Error(own ? "a joint cannot connect its body to itself"
                               : "a joint needs an enabled Rigidbody on its own object",
                           joint);
            joint->_missingBodyReported = true;
            continue;
        }
        if (other && other->_physics != this) continue;  // waits for the connected body to join
        const Transform& t = joint->GetTransform();
        Vector3 axis = t.TransformDirection(joint->_axis).Normalized();
        // A zero axis gives no direction to align to, so the constraint frame keeps the object's
        // own orientation.
        if (axis == Vector3::Zero()) axis = t.TransformDirection(joint->FrameAxis());
        // One frame in world space, at the anchor, with the constraint's main axis turned onto the
        // joint's axis. Below it is expressed in each body's space: for an anchor at (0, 3, 0), an
        // unrotated body at (0, 2, 0) gets (0, 1, 0), and the fixed body, which sits at the
        // origin, gets (0, 3, 0).
        btTransform frame = ToBullet(t.TransformPoint(joint->_anchor), Quaternion::FromToRotation(joint->FrameAxis(), axis));
        btRigidBody& otherBody = other ? *other->_body : btTypedConstraint::getFixedBody();
        joint->_constraint = joint->CreateConstraint(*own->_body, own->_body->getWorldTransform().inverse() * frame,
                                                     otherBody, otherBody.getWorldTransform().inverse() * frame);
        _dynamics->addConstraint(joint->_constraint.get(), true);  // joined bodies do not collide
        joint->_ownBody = own;
        joint->_otherBody = other;
    }
}

void PhysicsWorld::FollowLayers() {
    if (!_layersDirty) return;
    _layersDirty = false;
    for (Rigidbody* body : _bodies) {
        int layer = body->GetGameObject().Layer();
        if (!body->_inWorld || layer == body->_layer) continue;
        // Bullet keeps the pairs it has already let through, so a new layer takes effect only when
        // the body leaves and enters again.
        _dynamics->removeRigidBody(body->_body.get());
        body->_layer = layer;
        DescribeForFilter(*body);
        _dynamics->addRigidBody(body->_body.get());
    }
    for (Collider* collider : _colliders) {
        int layer = collider->GetGameObject().Layer();
        // Objects that are not in the world need nothing here: they read the layer when they are
        // rebuilt.
        if (!collider->_objectInWorld || layer == collider->_objectLayer) continue;
        _dynamics->removeCollisionObject(collider->_object.get());
        collider->_objectLayer = layer;
        DescribeForFilter(*collider);
        _dynamics->addCollisionObject(collider->_object.get());
    }
}

// Carries moves made by code into Bullet. The version check skips transforms nobody touched, and
// the comparison with the synced pose skips those that were touched but ended up in the same
// place.
void PhysicsWorld::FollowTransforms() {
    for (Rigidbody* body : _bodies) {
        const Transform& t = *body->_transform;
        const bool moveQueued = body->_hasMovePosition || body->_hasMoveRotation;
        if (t.PoseVersion() == body->_syncedVersion && !moveQueued) continue;  // not moved since it was last read
        const Vector3 position = t.Position();
        const Quaternion rotation = t.Rotation();
        body->_syncedVersion = t.PoseVersion();
        const bool moved = !(position == body->_syncedPosition) || !(rotation == body->_syncedRotation);
        if (body->_isKinematic) {
            if (!moved && !moveQueued) continue;
            // A kinematic body travels to its new pose during the step: Bullet derives its
            // velocity from the move, so it pushes what is in the way.
            body->_body->setWorldTransform(ToBullet(body->_hasMovePosition ? body->_movePosition : position,
                                                    body->_hasMoveRotation ? body->_moveRotation : rotation));
        } else if (moved) {
            // Carried by code (its own transform or a parent's): it keeps its velocity.
            btTransform pose = ToBullet(position, rotation);
            body->_body->setWorldTransform(pose);
            body->_body->setInterpolationWorldTransform(pose);
            body->_body->activate(true);
        }
        // This is the transform's pose, not the target of a queued move; WriteBack records that
        // one after applying it.
        body->_syncedPosition = position;
        body->_syncedRotation = rotation;
    }
    if (_ownObjectsChanged) ListOwnObjects();
    // Has to follow the loop above, which may just have moved the bodies.
    for (Collider* collider : _ridingObjects)
        collider->_object->setWorldTransform(collider->_body->_body->getWorldTransform() *
                                             ToBullet(collider->_offsetPosition, collider->_offsetRotation));
    for (StaticObject& entry : _staticObjects) {
        const Transform& t = *entry.transform;
        if (t.PoseVersion() == entry.syncedVersion) continue;
        Collider* collider = entry.collider;
        const Vector3 position = t.Position();
        const Quaternion rotation = t.Rotation();
        // Both copies are updated: the entry saves this loop from reading the collider, and the
        // collider's own version seeds the next list.
        entry.syncedVersion = collider->_syncedVersion = t.PoseVersion();
        if (position == collider->_syncedPosition && rotation == collider->_syncedRotation) continue;
        collider->_syncedPosition = position;
        collider->_syncedRotation = rotation;
        Vector3 shapePosition;
        Quaternion shapeRotation;
        ColliderPose(*collider, shapePosition, shapeRotation);
        btCollisionObject& object = *collider->_object;
        object.setWorldTransform(ToBullet(shapePosition, shapeRotation));
        _dynamics->updateSingleAabb(&object);
        // Awake for this step, so its pairs are looked at even against sleeping bodies.
        object.forceActivationState(ACTIVE_TAG);
        collider->_movedByCode = true;
        // The list is emptied by SettleMovedColliders in the same step, before any callback could
        // free a collider on it.
        _movedStatics.push_back(collider);
    }
}

void PhysicsWorld::ListOwnObjects() {
    _ownObjectsChanged = false;
    _staticObjects.clear();
    _ridingObjects.clear();
    for (Collider* collider : _colliders) {
        if (!collider->_objectInWorld) continue;
        if (collider->_body) _ridingObjects.push_back(collider);
        else _staticObjects.push_back({collider, &collider->GetTransform(), collider->_syncedVersion});
    }
}

// Bullet does not wake a body when a static object under it moves. A crate asleep on a platform
// that code lowers would stay in the air, so the bodies sharing a manifold with a moved collider
// are woken here.
void PhysicsWorld::WakeBodiesTouchingMovedColliders() {
    if (_movedStatics.empty()) return;
    auto moved = [](const btCollisionObject* aObject) {
        // The user pointer is a Collider only when the user index says so; for a body it is a
        // Rigidbody, and the test must stop before the cast.
        return aObject->getUserIndex() == ContactTracker::kColliderObject &&
               static_cast<const Collider*>(aObject->getUserPointer())->_movedByCode;
    };
    const int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        if (moved(a) && !b->isStaticObject()) const_cast<btCollisionObject*>(b)->activate(true);
        if (moved(b) && !a->isStaticObject()) const_cast<btCollisionObject*>(a)->activate(true);
    }
}

void PhysicsWorld::SettleMovedColliders() {
    for (Collider* collider : _movedStatics) {
        collider->_movedByCode = false;
        // Back to sleep, so that a static collider costs nothing until it moves or an awake body
        // meets it.
        if (collider->_objectInWorld) collider->_object->forceActivationState(ISLAND_SLEEPING);
    }
    _movedStatics.clear();
}

// ---- after a step ----

void PhysicsWorld::WriteBack() {
    // Parents come first, so a child's world pose is set against its parent's new one.
    for (Rigidbody* body : _bodies) {
        Transform& t = *body->_transform;
        if (body->_isKinematic) {
            // Only queued moves are written for a kinematic body; otherwise its transform is the
            // source and Bullet follows it.
            if (!body->_hasMovePosition && !body->_hasMoveRotation) continue;
            if (body->_hasMovePosition) t.SetPosition(body->_movePosition);
            if (body->_hasMoveRotation) t.SetRotation(body->_moveRotation);
            body->_hasMovePosition = body->_hasMoveRotation = false;
        } else {
            // A body that fell asleep this step writes its final pose once more.
            const bool awake = body->_body->isActive();
            // A body that sleeps from step 10 on is written in step 10, as _wasAwake is still
            // true, and skipped from step 11.
            if (!awake && !body->_wasAwake) continue;
            body->_wasAwake = awake;
            const btTransform& pose = body->_body->getWorldTransform();
            t.SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
        }
        // Read back from the transform instead of taken from Bullet: a world pose set under a
        // parent may come back slightly rounded, and the exact comparison in FollowTransforms
        // would take the difference for a move by code.
        body->_syncedPosition = t.Position();
        body->_syncedRotation = t.Rotation();
        body->_syncedVersion = t.PoseVersion();
    }
}

} // namespace Engine
