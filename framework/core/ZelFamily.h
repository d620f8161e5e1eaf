#pragma once
// The nodes of one node type: a node for every registered entity that carries all the node's
// required components, kept up to date as entities come and go and components are added and
// removed through them.
#include <cstddef>
#include <memory>
#include <tuple>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/core/IFamily.h"
#include "framework/core/ZelEntity.h"
#include "framework/core/ZelNode.h"
#include "framework/core/ZelNodeList.h"
#include "framework/core/ZelNodePool.h"

namespace Zelkit::Core {

template <class TNode>
class ZelFamily final : public IFamily {
    static_assert(ZelFamilyNode<TNode>,
                  "a family is made for a ZelNode<...> (or a type derived from one) whose required component types, "
                  "ZelEntity and T1..Tn, are distinct");

public:
    // With room for a pool block's worth of entities, so the first ones registered in play allocate nothing.
    ZelFamily() : _nodes(std::make_shared<ZelNodeList<TNode>>()) {
        _entities.reserve(ZelNodePool<TNode>::kBlockSize);
        _nodes->Reserve(ZelNodePool<TNode>::kBlockSize);
    }

    const std::shared_ptr<ZelNodeList<TNode>>& Nodes() const { return _nodes; }

    void ComponentAdded(ZelEntity& aEntity, std::type_index) override {
        if (Find(aEntity) == kMissing) AddEntity(aEntity);
    }

    // The node goes when the removed type is a required one, or when a component in one of its slots
    // is being destroyed (which also catches a removed component of a type derived from a slot type).
    // An entity that still carries a live component of every slot type (a second one of the removed
    // type) gets a new node over those.
    void ComponentRemoved(ZelEntity& aEntity, std::type_index aComponentType) override {
        const std::size_t at = Find(aEntity);
        if (at == kMissing) return;
        if (!IsRequired(aComponentType) && !HoldsGoneComponent(_entities[at], Slots{})) return;
        RemoveAt(at);
        AddEntity(aEntity);
    }

    void EntityAdded(ZelEntity& aEntity) override {
        if (Find(aEntity) == kMissing) AddEntity(aEntity);
    }

    void EntityRemoved(ZelEntity& aEntity) override {
        if (const std::size_t at = Find(aEntity); at != kMissing) RemoveAt(at);
    }

    // The node goes when it holds the component; the entity gets a new node when it still carries
    // live components of every slot type.
    void ComponentFreeing(ZelEntity& aEntity, const Engine::Component& aComponent) override {
        const std::size_t at = Find(aEntity);
        if (at == kMissing || !Holds(*_entities[at].node, aComponent, Slots{})) return;
        RemoveAt(at);
        AddEntity(aEntity);
    }

    void AddEntity(ZelEntity& aEntity) {
        if (aEntity.IsDestroyRequested() || !CarriesAll(aEntity, Slots{})) return;
        ReclaimReleased();
        std::shared_ptr<TNode> node = _pool.Get();
        Fill(*node, aEntity, Slots{});
        _entities.push_back({&aEntity, node});
        _nodes->Add(std::move(node));
    }

    void RemoveEntity(ZelEntity& aEntity) {
        if (const std::size_t at = Find(aEntity); at != kMissing) RemoveAt(at);
    }

private:
    using Components = typename TNode::ComponentTypes;
    using Slots = std::make_index_sequence<std::tuple_size_v<Components>>;
    template <std::size_t I>
    using Slot = std::tuple_element_t<I, Components>;
    static constexpr std::size_t kMissing = static_cast<std::size_t>(-1);

    template <class... TComponents>
    static ZelNode<TComponents...>& NodeBase(ZelNode<TComponents...>& aNode) {
        return aNode;
    }

    // An entity's node. Its objects outlive it: the family hears of every entity and slot component
    // before it is freed (the entity's OnDestroy, ComponentRemoved, ComponentFreeing).
    struct Record {
        ZelEntity* entity;
        std::shared_ptr<TNode> node;
    };

    std::size_t Find(const ZelEntity& aEntity) const {
        for (std::size_t i = 0; i < _entities.size(); ++i)
            if (_entities[i].entity == &aEntity) return i;
        return kMissing;
    }

    void RemoveAt(std::size_t aIndex) {
        Record record = std::move(_entities[aIndex]);
        if (aIndex + 1 != _entities.size()) _entities[aIndex] = std::move(_entities.back());
        _entities.pop_back();
        // A node whose removal waits behind the list's lock while its entity or components are going
        // is cleared at once: the walk under way may still reach it, and its objects may be freed
        // before the lock is released.
        if (_nodes->IsLocked() && IsGoing(record)) Clear(*record.node);
        _nodes->Remove(record.node);
        // A node whose removal waits behind the list's lock must not be refilled for another
        // entity meanwhile: its removal is still to be announced.
        if (_nodes->IsLocked()) {
            _released.push_back(std::move(record.node));
        } else {
            Clear(*record.node);
            _pool.Add(std::move(record.node));
        }
    }

    // A component already being destroyed (removed earlier this frame) no longer counts: a node
    // made from it would lose its slot at the end of the frame. A replacement added in the same
    // frame does count, though it comes after the dying one.
    template <class T>
    static T* LiveComponent(const ZelEntity& aEntity) {
        for (const auto& component : aEntity.GetGameObject().Components())
            if (auto* found = dynamic_cast<T*>(component.get()); found != nullptr && !found->IsDestroyRequested())
                return found;
        return nullptr;
    }

    template <std::size_t... I>
    static bool CarriesAll(const ZelEntity& aEntity, std::index_sequence<I...>) {
        return ((LiveComponent<Slot<I>>(aEntity) != nullptr) && ...);
    }

    template <std::size_t... I>
    static void Fill(TNode& aNode, ZelEntity& aEntity, std::index_sequence<I...>) {
        auto& base = NodeBase(aNode);
        base._entity = &aEntity;
        ((std::get<I>(base._components) = LiveComponent<Slot<I>>(aEntity)), ...);
    }

    template <std::size_t... I>
    static bool Holds(TNode& aNode, const Engine::Component& aComponent, std::index_sequence<I...>) {
        auto& base = NodeBase(aNode);
        return ((static_cast<const Engine::Component*>(std::get<I>(base._components)) == &aComponent) || ...);
    }

    static void Clear(TNode& aNode) {
        auto& base = NodeBase(aNode);
        base._entity = nullptr;
        base._components = {};
    }

    // A slot component is being destroyed.
    template <std::size_t... I>
    static bool HoldsGoneComponent(const Record& aRecord, std::index_sequence<I...>) {
        auto& base = NodeBase(*aRecord.node);
        return (std::get<I>(base._components)->IsDestroyRequested() || ...);
    }

    // The same, or the entity or its object is being destroyed.
    static bool IsGoing(const Record& aRecord) {
        if (HoldsGoneComponent(aRecord, Slots{})) return true;
        return aRecord.entity->IsDestroyRequested() || aRecord.entity->GetGameObject().IsDestroyRequested();
    }

    template <std::size_t... I>
    static bool IsRequired(std::type_index aType, std::index_sequence<I...>) {
        return aType == std::type_index(typeid(ZelEntity)) || ((aType == std::type_index(typeid(Slot<I>))) || ...);
    }
    static bool IsRequired(std::type_index aType) { return IsRequired(aType, Slots{}); }

    // Once the list is unlocked its queued removals are done, and their nodes may be reused.
    void ReclaimReleased() {
        if (_released.empty() || _nodes->IsLocked()) return;
        for (std::shared_ptr<TNode>& node : _released) {
            Clear(*node);
            _pool.Add(std::move(node));
        }
        _released.clear();
    }

    std::shared_ptr<ZelNodeList<TNode>> _nodes;
    std::vector<Record> _entities;  // a few dozen at most: a linear search beats a map's allocations
    ZelNodePool<TNode> _pool;
    std::vector<std::shared_ptr<TNode>> _released;  // removed while the list was locked
};

} // namespace Zelkit::Core
