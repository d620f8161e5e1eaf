#pragma once
// The world's physics: a Bullet dynamics world stepped at each fixed step, after the behaviours'
// physics-step hooks. Before a step it takes over what code changed (bodies and colliders that
// joined or left, trigger flags, kinematic flags, layers, transforms moved by code); after it,
// dynamic bodies write their pose back and contacts and triggers are reported.
//
// Which pairs meet: the project's layer collision matrix decides (read when a pair first forms;
// a layer change takes effect at the next step). Two static colliders never meet, nor two
// colliders of one body; solid pairs need a dynamic body on one side, trigger pairs a body of any
// kind on one side.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/FiniteGuard.h"
#include "engine/core/WorldModule.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ContactTracker.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace Engine {

class Collider;
class Joint;
class Rigidbody;
class Transform;
class World;

class PhysicsWorld : public WorldModule {
public:
    explicit PhysicsWorld(World& aWorld);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vector3 Gravity() const { return _gravity; }
    void SetGravity(Vector3 aGravity);

    void OnFixedStep(float aStep) override;

private:
    friend class Collider;
    friend class Joint;
    friend class Rigidbody;

    // Registration, by the components' enable and disable hooks.
    void Add(Rigidbody& aBody);
    void Remove(Rigidbody& aBody);
    void Add(Collider& aCollider);
    void Remove(Collider& aCollider);
    void Add(Joint& aJoint);
    void Remove(Joint& aJoint);

    // Changes the components report; the heavy work waits for the next step.
    void ApplySettings(Rigidbody& aBody);
    // Writes what the pair filter reads into the Bullet object: call after the layer, the
    // kinematic flag, the trigger flag or the body of a collider's own object change.
    static void DescribeForFilter(Rigidbody& aBody);
    static void DescribeForFilter(Collider& aCollider);
    void BodyChanged(Rigidbody& aBody);
    void ColliderChanged(Collider& aCollider);
    void Teleport(Rigidbody& aBody);
    void BodyReparented(Rigidbody& aBody);
    void ColliderReparented(Collider& aCollider);
    // An object with a body or collider here was given another layer.
    void LayerChanged() { _layersDirty = true; }
    void Unform(Joint& aJoint);

    // Before a step.
    void Rebuild();
    void Attach(Collider& aCollider);
    void Detach(Collider& aCollider);
    void RebuildShape(Collider& aCollider);
    // Empties the body's compound (it keeps its storage).
    void ClearShape(Rigidbody& aBody);
    void RebuildBody(Rigidbody& aBody);
    void RebuildOwnObject(Collider& aCollider);
    void RemoveOwnObject(Collider& aCollider);
    void FormJoints();
    void FollowLayers();
    void FollowTransforms();
    // Lists the colliders whose own Bullet objects are in the world, for FollowTransforms.
    void ListOwnObjects();
    // After a step.
    void WriteBack();
    // Static colliders moved by code: sleeping bodies they touch wake up (before the step for
    // what they left, after it for what they reached).
    void WakeBodiesTouchingMovedColliders();
    void SettleMovedColliders();

    struct PairFilter;

    void InsertByDepth(Rigidbody& aBody);
    Rigidbody* NearestBody(const Collider& aCollider) const;
    static void ColliderPose(const Collider& aCollider, Vector3& aPosition, Quaternion& aRotation);

    World& _world;
    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    FiniteGuard _finite;
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btOverlapFilterCallback> _filter;
    std::unique_ptr<btDiscreteDynamicsWorld> _dynamics;

    std::vector<Rigidbody*> _bodies;     // by hierarchy depth, then joining order
    std::vector<Collider*> _colliders;   // joining order
    std::vector<Joint*> _joints;
    std::vector<Collider*> _movedStatics;  // this step's; reused
    // The colliders with a Bullet object of their own in the world, joining order: static ones
    // beside their transforms and the pose version each was last read at (so the walk before a
    // step reads only the transforms of those that stay put), and those riding a body.
    struct StaticObject {
        Collider* collider;
        const Transform* transform;
        std::uint32_t syncedVersion;
    };
    std::vector<StaticObject> _staticObjects;
    std::vector<Collider*> _ridingObjects;
    bool _ownObjectsChanged = false;  // some collider's own object joined or left the world
    ContactTracker _contacts;
    std::uint64_t _nextSequence = 1;
    int _nextBodyNumber = 1;  // 0 stands for no body in the pair filter
    bool _structureDirty = false;
    bool _layersDirty = false;  // some layer may differ from the one its Bullet object was added with
};

} // namespace Engine
