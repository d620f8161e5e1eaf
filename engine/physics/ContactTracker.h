#pragma once
// Turns Bullet's contact manifolds into the behaviours' callbacks: contact-enter for solid pairs
// that start touching, trigger enter / stay (every step) / exit for pairs with a trigger. Each
// side hears it on the collider's object and on its body's object, disabled behaviours included;
// pairs are reported in the order their colliders registered. Callbacks may destroy or deactivate
// objects: a collider that leaves ends its overlaps with exit callbacks at once.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

class btCollisionObject;
class btDispatcher;

namespace Engine {

class Collider;

class ContactTracker {
public:
    // After a step: compares what touches now with the last step and calls the behaviours.
    void Report(btDispatcher& aDispatcher);
    // aCollider leaves the simulation: its trigger overlaps end with exit callbacks now.
    void Forget(Collider& aCollider);

    // What a Bullet object's user index says its user pointer is.
    static constexpr int kColliderObject = 1;  // a collider's own object (static or trigger)
    static constexpr int kBodyObject = 2;      // a body with its compound of solid colliders

    // The collider a contact point belongs to (a body's compound child by its index).
    static Collider* ColliderAt(const btCollisionObject& aObject, int aChildIndex);

private:
    struct Key {
        std::uint64_t low = 0;  // registration numbers of the two colliders, lower first
        std::uint64_t high = 0;
        auto operator<=>(const Key&) const = default;
    };
    struct Pair {
        Key key;
        Collider* low = nullptr;
        Collider* high = nullptr;
        bool trigger = false;
        bool touching = false;  // some point at or below zero distance
        bool lowTold = false;   // the side heard of the pair (enter), so it will hear the exit
        bool highTold = false;
        float deepest = 0.0f;
        Vector3 point;
        Vector3 normal;   // towards the low collider
        Vector3 impulse;  // given to the low collider
    };
    enum class Kind { ContactEnter, TriggerEnter, TriggerStay, TriggerExit };
    struct Event {
        Kind kind;
        Key key;
        std::size_t pair;  // its place in _pairs while no pair has been forgotten (not for exits)
        Collider* low;   // null once it left (see Forget)
        Collider* high;
        bool lowTold;  // for exits: which sides heard the enter
        bool highTold;
        Vector3 point;
        Vector3 normal;
        Vector3 impulse;
    };

    void Collect(btDispatcher& aDispatcher);
    // The one collider behind every point of the object, or null when that depends on the point.
    static Collider* SoleCollider(const btCollisionObject& aObject);
    // Folds another point of the same collider pair in: the deeper point, the impulses summed.
    static void Merge(Pair& aInto, const Pair& aOther);
    void Compare();
    void Dispatch();
    Pair* FindPair(const Key& aKey);
    // Exit callbacks to the sides of _events[aEvent] that heard the enter.
    void TellExit(std::size_t aEvent);
    // Tells one side of _events[aEvent] (by index: callbacks may add events).
    void TellSide(std::size_t aEvent, bool aLowSide);
    // Lists the behaviours that hear of the collider's contacts: those of its object, then those
    // of its body's object. Made again only after components or its body changed.
    static void FindListeners(Collider& aCollider);
    // The behaviour's hook that hears events of aKind.
    static unsigned HookOf(Kind aKind);

    std::vector<Pair> _pairs;    // touching after the last step, by key
    std::vector<Pair> _current;  // gathered from this step's manifolds
    std::vector<Pair> _next;
    std::vector<Event> _events;
    bool _pairsForgotten = false;  // during a dispatch: the events' places in _pairs no longer hold
};

} // namespace Engine
