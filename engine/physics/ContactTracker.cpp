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
        const std::size_t firstOfManifold = _current.size();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            Collider* ca = ColliderAt(a, point.m_index0);
            Collider* cb = ColliderAt(b, point.m_index1);
            if (!ca || !cb || ca == cb) continue;
            const bool aLow = ca->_sequence < cb->_sequence;
            // Bullet's normal points from b towards a.
            Vector3 normal = FromBullet(point.m_normalWorldOnB);
            Pair pair;
            pair.low = aLow ? ca : cb;
            pair.high = aLow ? cb : ca;
            pair.key = {pair.low->_sequence, pair.high->_sequence};
            pair.trigger = trigger;
            pair.deepest = point.getDistance();
            pair.touching = pair.deepest <= 0.0f;
            pair.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            pair.normal = aLow ? normal : -normal;
            pair.impulse = pair.normal * point.getAppliedImpulse();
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
    auto event = [](Kind aKind, const Pair& aPair) {
        return Event{aKind, aPair.key, aPair.low, aPair.high, aPair.lowTold, aPair.highTold,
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
    // Callbacks never add events, so indices stay valid; the pairs may shrink under them (a
    // collider that leaves is forgotten at once), so each side looks its pair up again.
    for (std::size_t k = 0; k < _events.size(); ++k) {
        const Event& e = _events[k];
        if (e.kind == Kind::TriggerExit) {
            TellExit(e);
            continue;
        }
        const bool enter = e.kind != Kind::TriggerStay;
        for (bool lowSide : {true, false}) {
            Pair* pair = FindPair(e.key);
            Collider* low = e.low.Get();
            Collider* high = e.high.Get();
            if (!pair || !low || !high) break;  // one of them left: its exits are told already
            if (enter) (lowSide ? pair->lowTold : pair->highTold) = true;
            if (lowSide) TellSide(e.kind, *low, *high, e, true);
            else TellSide(e.kind, *high, *low, e, false);
        }
    }
}

void ContactTracker::Forget(Collider& aCollider) {
    std::vector<Event> exits = std::move(_forgetExits);
    exits.clear();
    std::erase_if(_pairs, [&](const Pair& p) {
        if (p.low != &aCollider && p.high != &aCollider) return false;
        if (p.trigger) exits.push_back({Kind::TriggerExit, p.key, p.low, p.high, p.lowTold, p.highTold, {}, {}, {}});
        return true;
    });
    for (const Event& e : exits) TellExit(e);
    exits.clear();
    if (exits.capacity() > _forgetExits.capacity()) _forgetExits = std::move(exits);
}

void ContactTracker::TellExit(const Event& aEvent) {
    if (aEvent.lowTold) {
        if (Collider* low = aEvent.low.Get(); low && aEvent.high.Get()) TellSide(Kind::TriggerExit, *low, *aEvent.high, aEvent, true);
    }
    if (aEvent.highTold) {
        if (Collider* high = aEvent.high.Get(); high && aEvent.low.Get())
            TellSide(Kind::TriggerExit, *high, *aEvent.low, aEvent, false);
    }
}

Behaviour* ContactTracker::AsBehaviour(Component& aComponent) {
    const std::type_info* type = &typeid(aComponent);
    for (const auto& [known, isBehaviour] : _behaviourTypes)
        if (known == type) return isBehaviour ? static_cast<Behaviour*>(&aComponent) : nullptr;
    auto* behaviour = dynamic_cast<Behaviour*>(&aComponent);
    _behaviourTypes.emplace_back(type, behaviour != nullptr);
    return behaviour;
}

void ContactTracker::TellSide(Kind aKind, Collider& aSelf, Collider& aOther, const Event& aEvent, bool aSelfIsLow) {
    Contact contact;
    if (aKind == Kind::ContactEnter) {
        contact.collider = &aOther;
        contact.gameObject = &aOther.GetGameObject();
        contact.rigidbody = aOther.AttachedRigidbody();
        contact.point = aEvent.point;
        contact.normal = aSelfIsLow ? aEvent.normal : -aEvent.normal;
        contact.impulse = aSelfIsLow ? aEvent.impulse : -aEvent.impulse;
    }
    auto tell = [&](GameObject& aObject) {
        if (!aObject.ActiveInHierarchy() || aObject.IsDestroyRequested()) return;
        const auto& components = aObject.Components();
        // Components added by a callback hear from the next event on.
        const std::size_t count = components.size();
        for (std::size_t i = 0; i < count && i < components.size(); ++i) {
            Behaviour* behaviour = AsBehaviour(*components[i]);
            if (!behaviour || behaviour->IsDestroyRequested()) continue;
            switch (aKind) {
            case Kind::ContactEnter: behaviour->OnContactEnter(contact); break;
            case Kind::TriggerEnter: behaviour->OnTriggerEnter(aOther); break;
            case Kind::TriggerStay: behaviour->OnTriggerStay(aOther); break;
            case Kind::TriggerExit: behaviour->OnTriggerExit(aOther); break;
            }
        }
    };
    GameObject& own = aSelf.GetGameObject();
    Rigidbody* body = aSelf.AttachedRigidbody();
    GameObject* bodyObject = body && &body->GetGameObject() != &own ? &body->GetGameObject() : nullptr;
    tell(own);
    if (bodyObject) tell(*bodyObject);
}

} // namespace Engine
