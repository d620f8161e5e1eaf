#pragma once
// A simulated body: its colliders (on its object and on children without a body of their own)
// form its shape. Dynamic bodies move under gravity, forces and contacts and write their pose to
// the transform after each step; kinematic bodies follow their transform (or MovePosition) and
// push dynamic ones. Code that moves a transform (or a parent of it) carries the body along: the
// move is taken over before the next step, and constraints hold only the simulated motion.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FiniteGuard.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/FieldCodec.h"

class btCompoundShape;
class btRigidBody;

namespace Engine {

template <class T>
class FieldList;
class Collider;
class PhysicsWorld;
class Transform;

enum class ForceMode {
    Force,           // continuous, in newtons: acts over the next step, mass-dependent
    Impulse,         // instantaneous, mass-dependent
    VelocityChange,  // instantaneous, ignores mass
};

// Motion frozen per world axis. Combine with | .
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool HasAny(RigidbodyConstraints aSet, RigidbodyConstraints aFlags) {
    return (aSet & aFlags) != RigidbodyConstraints::None;
}

// 1 on each world axis the body may move (or turn) along, 0 where it is frozen.
Vector3 LinearFreedom(RigidbodyConstraints aConstraints);
Vector3 AngularFreedom(RigidbodyConstraints aConstraints);

// In data files: an array of flag names, such as ["FreezePositionZ", "FreezeRotation"].
template <>
struct FieldCodec<RigidbodyConstraints> {
    static constexpr std::array<std::pair<RigidbodyConstraints, std::string_view>, 10> kNames{
        {{RigidbodyConstraints::None, "None"},
         {RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
         {RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
         {RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
         {RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
         {RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
         {RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
         {RigidbodyConstraints::FreezePosition, "FreezePosition"},
         {RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
         {RigidbodyConstraints::FreezeAll, "FreezeAll"}}};
    static std::string TypeName() { return "array of constraint flags"; }
    static void Read(const nlohmann::json& aJson, RigidbodyConstraints& aValue, FieldReader& aReader);
    static void Copy(const RigidbodyConstraints& aSource, RigidbodyConstraints& aTarget, const ReferenceRemap&) {
        aTarget = aSource;
    }
    static nlohmann::json Write(const RigidbodyConstraints& aValue);
};

class Rigidbody : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    static void Fields(FieldList<Rigidbody>& aFields);

    float Mass() const { return _mass; }
    void SetMass(float aMass);  // above 0; other values are refused with an error
    bool IsKinematic() const { return _isKinematic; }
    // Turning kinematic off starts the body at rest where it is.
    void SetIsKinematic(bool aKinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool aUseGravity);
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints aConstraints);
    // Damping of the linear and angular velocity, as a fraction lost per second (0..1).
    float Drag() const { return _drag; }
    void SetDrag(float aDrag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float aAngularDrag);

    // World-space velocity in units per second; frozen axes stay 0.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 aVelocity);
    // World-space angular velocity in radians per second.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 aAngularVelocity);
    void AddForce(Vector3 aForce, ForceMode aMode = ForceMode::Force);

    // The body's pose. Setting it teleports the body and its transform (no velocity from the jump).
    Vector3 Position() const;
    void SetPosition(Vector3 aPosition);
    Quaternion Rotation() const;
    void SetRotation(Quaternion aRotation);
    // A kinematic body travels there during the next step, pushing what is in its way; the
    // transform follows after the step. Other bodies are teleported.
    void MovePosition(Vector3 aPosition);
    void MoveRotation(Quaternion aRotation);

    // The colliders that make up its shape, in the order they joined.
    const std::vector<Collider*>& AttachedColliders() const { return _colliders; }
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    // Its object's behaviours are told of its colliders' contacts too.
    void OnSiblingAdded(Component& aSibling) override;
    void OnSiblingDestroying(Component& aSibling) override;
    // The new layer takes effect at the next step.
    void OnLayerChanged() override;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    FiniteGuard _finite;  // velocities, forces, poses and drags handed to the setters

    // Kept while the body is not in a physics world, applied when it joins.
    Vector3 _velocity;
    Vector3 _angularVelocity;

    // Bridge state, owned by the physics world while the body is registered.
    PhysicsWorld* _physics = nullptr;
    Transform* _transform = nullptr;  // its object's, kept for the walks before and after each step
    std::unique_ptr<btRigidBody> _body;
    std::unique_ptr<btCompoundShape> _compound;  // its solid colliders; the body's shape unless one suffices
    std::vector<Collider*> _colliders;      // attached, in joining order
    std::vector<Collider*> _shapeChildren;  // the compound's children, by child index
    int _depth = 0;                         // hierarchy depth: parents write back before children
    int _layer = 0;                         // layer the body was added with
    int _number = 0;                        // tells its Bullet objects apart from others' in the pair filter
    bool _inWorld = false;
    bool _rebuild = false;                  // compound and mass must be rebuilt
    bool _readd = false;                    // must leave and rejoin the broadphase
    bool _wasAwake = false;
    bool _hasMovePosition = false;
    bool _hasMoveRotation = false;
    Vector3 _movePosition;
    Quaternion _moveRotation;
    Vector3 _syncedPosition;
    Quaternion _syncedRotation;
    std::uint32_t _syncedVersion = 0;  // the transform's pose version when last read
};

} // namespace Engine
