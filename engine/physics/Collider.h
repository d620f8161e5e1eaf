#pragma once
// Base of the physics shapes. A collider moves with the nearest enabled Rigidbody at or above its
// object (several colliders of one body form one compound shape); without one it is static.
// A trigger reports overlaps (enter, stay, exit) instead of pushing back.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FiniteGuard.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btCollisionObject;
class btCollisionShape;

namespace Engine {

template <class T>
class FieldList;
class PhysicsWorld;
class Rigidbody;

class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    static void Fields(FieldList<Collider>& aFields);

    bool IsTrigger() const { return _isTrigger; }
    // Takes effect at the next physics step.
    void SetIsTrigger(bool aTrigger);
    // The body this collider moves with; null for a static collider (and before the first step).
    Rigidbody* AttachedRigidbody() const { return _body; }

    void OnEnable() override;
    void OnDisable() override;
    // Under another body now, or none: the collider joins that body's shape before the next step.
    void OnTransformParentChanged() override;
    // Its object's behaviours are the ones told of its contacts.
    void OnSiblingAdded(Component& aSibling) override;
    void OnSiblingDestroying(Component& aSibling) override;
    // The new layer takes effect at the next step.
    void OnLayerChanged() override;

protected:
    // The shape in the collider's own frame, with aScale (the object's absolute lossy scale)
    // applied; null when there is nothing to collide with.
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 aScale) = 0;
    // Where the shape's frame sits in the object's local space (before scale).
    virtual Vector3 LocalCenter() const { return {}; }
    // Whether the shape may belong to a simulated (non-kinematic) body.
    virtual bool SupportsDynamicBody() const { return true; }
    // Call when a field that shapes the collider changes; the shape is rebuilt before the next step.
    void ShapeChanged();
    // Frees the Bullet shape; a subclass whose shape points into its own data calls it first.
    void ReleaseShape();
    // aValue when it is finite and above 0; otherwise logs what is wrong and returns a tiny usable size.
    float PositiveSize(float aValue, const char* aField) const;

    FiniteGuard _finite;  // the shape setters'

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class Rigidbody;

    // A behaviour told of the collider's contacts, and the hooks it was seen to leave as the
    // base's no-ops (those calls are skipped without reading the behaviour).
    struct Listener {
        Behaviour* behaviour;
        unsigned unusedHooks;
    };

    void SetBody(Rigidbody* aBody) {
        _body = aBody;
        _listenersDirty = true;
    }
    // A component on its object or its body's object was added or is about to be freed: the
    // list is made again before it is next told anything.
    void ListenersChanged() { _listenersDirty = true; }

    bool _isTrigger = false;

    // Bridge state, owned by the physics world while the collider is registered.
    PhysicsWorld* _physics = nullptr;
    std::uint64_t _sequence = 0;  // registration order; keys the contact pairs
    Rigidbody* _body = nullptr;
    bool _attachDirty = false;    // the body it belongs to must be looked up again
    bool _shapeDirty = true;      // the shape must be rebuilt
    bool _objectDirty = false;    // its own collision object must be rebuilt
    bool _builtAsTrigger = false;
    std::unique_ptr<btCollisionShape> _shape;
    Vector3 _shapeScale;          // the lossy scale the shape was built with
    // A collider has an object of its own when it is static or a trigger.
    std::unique_ptr<btCollisionObject> _object;
    bool _objectInWorld = false;
    bool _movedByCode = false;    // a static collider moved this step
    int _objectLayer = 0;
    // The collider's pose relative to its body, fixed when the body's shape is built.
    Vector3 _offsetPosition;
    Quaternion _offsetRotation;
    // The transform's pose last given to Bullet (static colliders follow code that moves them).
    Vector3 _syncedPosition;
    Quaternion _syncedRotation;
    std::uint32_t _syncedVersion = 0;  // the transform's pose version when last read
    // The behaviours of its object, then those of its body's object (when that is another), in
    // component order; kept by the contact tracker.
    std::vector<Listener> _listeners;
    bool _listenersDirty = true;
    unsigned _quietHooks = 0;  // hooks none of the listeners hears: their events skip the list
};

} // namespace Engine
