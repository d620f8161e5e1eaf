#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

Collider* ContactTracker::ColliderAt(const btCollisionObject& aObject, int aChildIndex) {
    if (aObject.getUserIndex() == kColliderObject) return static_cast<Collider*>(aObject.getUserPointer());
    if (aObject.getUserIndex() != kBodyObject) return nullptr;
    const auto* body = static_cast<const Rigidbody*>(aObject.getUserPointer());
    const std::vector<Collider*>& children = body->_shapeChildren;
    if (aChildIndex >= 0 && static_cast<std::size_t>(aChildIndex) < children.size())
        return children[static_cast<std::size_t>(aChildIndex)];
    return children.empty() ? nullptr : children.front();
}

Collider* ContactTracker::SoleCollider(const btCollisionObject& aObject) {
    if (aObject.getUserIndex() == kColliderObject) return static_cast<Collider*>(aObject.getUserPointer());
    if (aObject.getUserIndex() != kBodyObject) return nullptr;
    const auto* body = static_cast<const Rigidbody*>(aObject.getUserPointer());
    return body->_shapeChildren.size() == 1 ? body->_shapeChildren.front() : nullptr;
}

void ContactTracker::Report(btDispatcher& aDispatcher) {
    Collect(aDispatcher);
    Compare();
    Dispatch();
}

void ContactTracker::Merge(Pair& aInto, const Pair& aOther) {
    aInto.touching = aInto.touching || aOther.touching;
    aInto.trigger = aInto.trigger || aOther.trigger;
    aInto.impulse += aOther.impulse;
    if (aOther.deepest < aInto.deepest) {
        aInto.deepest = aOther.deepest;
        aInto.point = aOther.point;
        aInto.normal = aOther.normal;
    }
}

void ContactTracker::Collect(btDispatcher& aDispatcher) {
    _current.clear();
    const int manifolds = aDispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = aDispatcher.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject& a = *manifold->getBody0();
        const btCollisionObject& b = *manifold->getBody1();
        const bool trigger = !a.hasContactResponse() || !b.hasContactResponse();
        Collider* const soleA = SoleCollider(a);
        Collider* const soleB = SoleCollider(b);
        const std::size_t firstOfManifold = _current.size();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            Collider* ca = soleA ? soleA : ColliderAt(a, point.m_index0);
            Collider* cb = soleB ? soleB : ColliderAt(b, point.m_index1);
            if (!ca || !cb || ca == cb) continue;
            const bool aLow = ca->_sequence < cb->_sequence;
            Pair pair;
            pair.low = aLow ? ca : cb;
            pair.high = aLow ? cb : ca;
            pair.key = {pair.low->_sequence, pair.high->_sequence};
            pair.trigger = trigger;
            pair.deepest = point.getDistance();
            pair.touching = pair.deepest <= 0.0f;
            // Only a contact enter tells where and how hard: trigger pairs keep no point.
            if (!trigger) {
                // Bullet's normal points from b towards a.
                const Vector3 normal = FromBullet(point.m_normalWorldOnB);
                pair.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
                pair.normal = aLow ? normal : -normal;
                pair.impulse = pair.normal * point.getAppliedImpulse();
            }
            // The points of a manifold mostly share their two colliders: folded in at once, they
            // leave less to sort.
            if (_current.size() > firstOfManifold && _current.back().key == pair.key) {
                Merge(_current.back(), pair);
                continue;
            }
            _current.push_back(pair);
        }
    }
    std::sort(_current.begin(), _current.end(), [](const Pair& x, const Pair& y) {
        return x.key != y.key ? x.key < y.key : x.deepest < y.deepest;
    });
    // One entry per collider pair: the deepest point, the summed impulse.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _current.size(); ++i) {
        if (kept > 0 && _current[kept - 1].key == _current[i].key) {
            Merge(_current[kept - 1], _current[i]);
            continue;
        }
        _current[kept++] = _current[i];
    }
    _current.resize(kept);
}

void ContactTracker::Compare() {
    _next.clear();
    _events.clear();
    // Enters and stays are told of pairs kept in _next, which become _pairs.
    auto event = [&](Kind aKind, const Pair& aPair) {
        return Event{aKind, aPair.key, _next.size() - 1, aPair.low, aPair.high, aPair.lowTold, aPair.highTold,
                     aPair.point, aPair.normal, aPair.impulse};
    };
    auto ended = [&](const Pair& aPair) {
        if (aPair.trigger) _events.push_back(event(Kind::TriggerExit, aPair));
    };
    auto started = [&](const Pair& aPair) {
        if (!aPair.touching) return;  // close, but not touching yet
        _next.push_back(aPair);
        _events.push_back(event(aPair.trigger ? Kind::TriggerEnter : Kind::ContactEnter, aPair));
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < _pairs.size() || j < _current.size()) {
        if (j == _current.size() || (i < _pairs.size() && _pairs[i].key < _current[j].key)) {
            ended(_pairs[i++]);
        } else if (i == _pairs.size() || _current[j].key < _pairs[i].key) {
            started(_current[j++]);
        } else {
            const Pair& before = _pairs[i++];
            Pair now = _current[j++];
            if (before.trigger != now.trigger) {  // a collider became or stopped being a trigger
                ended(before);
                started(now);
                continue;
            }
            now.lowTold = before.lowTold;
            now.highTold = before.highTold;
            _next.push_back(now);
            if (now.trigger) _events.push_back(event(Kind::TriggerStay, now));
        }
    }
    _pairs.swap(_next);
}

ContactTracker::Pair* ContactTracker::FindPair(const Key& aKey) {
    auto it = std::lower_bound(_pairs.begin(), _pairs.end(), aKey, [](const Pair& p, const Key& k) { return p.key < k; });
    return it != _pairs.end() && it->key == aKey ? &*it : nullptr;
}

void ContactTracker::Dispatch() {
    // Callbacks add events only for the exits of colliders that leave, told and dropped at once
    // (see Forget), so indices stay valid. The pairs may shrink under them, and from then on each
    // side looks its pair up.
    _pairsForgotten = false;
    for (std::size_t k = 0; k < _events.size(); ++k) {
        if (_events[k].kind == Kind::TriggerExit) {
            TellExit(k);
            continue;
        }
        for (bool lowSide : {true, false}) {
            const Event& e = _events[k];
            Pair* pair = _pairsForgotten ? FindPair(e.key) : &_pairs[e.pair];
            if (!pair || !e.low || !e.high) break;  // one of them left: its exits are told already
            if (e.kind != Kind::TriggerStay) (lowSide ? pair->lowTold : pair->highTold) = true;
            TellSide(k, lowSide);
        }
    }
    _events.clear();
}

void ContactTracker::Forget(Collider& aCollider) {
    // It may be freed before the events still to be told would reach it: they leave it out.
    for (Event& e : _events) {
        if (e.low == &aCollider) e.low = nullptr;
        if (e.high == &aCollider) e.high = nullptr;
    }
    const std::size_t first = _events.size();
    const std::size_t erased = std::erase_if(_pairs, [&](const Pair& p) {
        if (p.low != &aCollider && p.high != &aCollider) return false;
        if (p.trigger) _events.push_back({Kind::TriggerExit, p.key, 0, p.low, p.high, p.lowTold, p.highTold, {}, {}, {}});
        return true;
    });
    if (erased > 0) _pairsForgotten = true;
    // Its exits, now. A callback may make other colliders leave: theirs go after these, told
    // and dropped before it returns.
    for (std::size_t k = first; k < _events.size(); ++k) TellExit(k);
    _events.erase(_events.begin() + static_cast<std::ptrdiff_t>(first), _events.end());
}

void ContactTracker::TellExit(std::size_t aEvent) {
    if (_events[aEvent].lowTold) TellSide(aEvent, true);
    if (_events[aEvent].highTold) TellSide(aEvent, false);
}

void ContactTracker::FindListeners(Collider& aCollider) {
    aCollider._listenersDirty = false;
    aCollider._quietHooks = 0;
    aCollider._listeners.clear();
    auto add = [&](const GameObject& aObject) {
        for (const auto& component : aObject.Components())
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) aCollider._listeners.push_back({behaviour, 0u});
    };
    const GameObject& own = aCollider.GetGameObject();
    add(own);
    if (const Rigidbody* body = aCollider._body; body && &body->GetGameObject() != &own) add(body->GetGameObject());
}

unsigned ContactTracker::HookOf(Kind aKind) {
    switch (aKind) {
    case Kind::ContactEnter: return Behaviour::kContactEnterHook;
    case Kind::TriggerEnter: return Behaviour::kTriggerEnterHook;
    case Kind::TriggerStay: return Behaviour::kTriggerStayHook;
    case Kind::TriggerExit: break;
    }
    return Behaviour::kTriggerExitHook;
}

void ContactTracker::TellSide(std::size_t aEvent, bool aLowSide) {
    const Event& e = _events[aEvent];
    if (!e.low || !e.high) return;  // one of them left
    Collider& self = aLowSide ? *e.low : *e.high;
    Collider& other = aLowSide ? *e.high : *e.low;
    const Kind kind = e.kind;
    Contact contact;
    if (kind == Kind::ContactEnter) {
        contact.collider = &other;
        contact.gameObject = &other.GetGameObject();
        contact.rigidbody = other.AttachedRigidbody();
        contact.point = e.point;
        contact.normal = aLowSide ? e.normal : -e.normal;
        contact.impulse = aLowSide ? e.impulse : -e.impulse;
    }
    if (self._listenersDirty) FindListeners(self);
    const unsigned hook = HookOf(kind);
    if (self._quietHooks & hook) return;
    // By index, re-reading the list: a callback that adds a behaviour makes a nested event (one
    // told from within a callback) list them again. Those added hear from the next event on.
    std::vector<Collider::Listener>& listeners = self._listeners;
    const std::size_t count = listeners.size();
    bool anyHears = false;
    for (std::size_t i = 0; i < count && i < listeners.size(); ++i) {
        Collider::Listener& listener = listeners[i];
        if (listener.unusedHooks & hook) continue;
        Behaviour& behaviour = *listener.behaviour;
        if (!behaviour.UsesHook(hook)) {
            listener.unusedHooks |= hook;
            continue;
        }
        anyHears = true;
        const GameObject& object = behaviour.GetGameObject();
        if (behaviour.IsDestroyRequested() || !object.ActiveInHierarchy() || object.IsDestroyRequested()) continue;
        switch (kind) {
        case Kind::ContactEnter: behaviour.OnContactEnter(contact); break;
        case Kind::TriggerEnter: behaviour.OnTriggerEnter(other); break;
        case Kind::TriggerStay: behaviour.OnTriggerStay(other); break;
        case Kind::TriggerExit: behaviour.OnTriggerExit(other); break;
        }
        // A callback made one of the two leave: this side hears no more of the pair.
        const Event& now = _events[aEvent];
        if (!now.low || !now.high) return;
    }
    // No callback ran, so the list is the one walked: none of it hears this hook.
    if (!anyHears) self._quietHooks |= hook;
}

} // namespace Engine
