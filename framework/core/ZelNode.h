#pragma once
// A node: one entity seen through the components a node type needs. ZelNode<T1, ..., Tn> (up to
// six types) has Entity() and Component1() to ComponentN(); its required component types are
// ZelEntity and T1..Tn, which must be distinct. A game may derive its own node type from one.
// The family fills the slots; nodes are recycled through a pool, so a node's slots mean something
// only while it is in a node list. Slots are plain pointers, so a walk over a node list reads each
// component with no check. The family keeps them true: a node whose entity or slot component is
// going leaves its list (cleared at once, its slots reading null, when a walk holds the list), and
// a component destroyed behind the entity's back (through the engine rather than ZelEntity::Remove)
// takes its node out of the list when the engine is about to free it.
#include <concepts>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"

namespace Zelkit::Core {

class ZelEntity;

template <class TNode>
class ZelFamily;

template <class... TComponents>
    requires(sizeof...(TComponents) <= 6 && (std::is_base_of_v<Engine::Component, TComponents> && ...))
class ZelNode {
public:
    using ComponentTypes = std::tuple<TComponents...>;
    static constexpr std::size_t kComponentCount = sizeof...(TComponents);

    ZelEntity* Entity() const { return _entity; }
    auto* Component1() const requires(kComponentCount >= 1) { return std::get<0>(_components); }
    auto* Component2() const requires(kComponentCount >= 2) { return std::get<1>(_components); }
    auto* Component3() const requires(kComponentCount >= 3) { return std::get<2>(_components); }
    auto* Component4() const requires(kComponentCount >= 4) { return std::get<3>(_components); }
    auto* Component5() const requires(kComponentCount >= 5) { return std::get<4>(_components); }
    auto* Component6() const requires(kComponentCount >= 6) { return std::get<5>(_components); }

private:
    template <class TNode>
    friend class ZelFamily;

    ZelEntity* _entity = nullptr;
    std::tuple<TComponents*...> _components{};
};

namespace Detail {

template <class T, class... TOthers>
constexpr bool AreDistinct() {
    if constexpr (sizeof...(TOthers) == 0) {
        return true;
    } else {
        return (!std::is_same_v<T, TOthers> && ...) && AreDistinct<TOthers...>();
    }
}

template <class TTuple>
struct DistinctRequiredTypes;

template <class... TComponents>
struct DistinctRequiredTypes<std::tuple<TComponents...>> {
    static constexpr bool value = AreDistinct<ZelEntity, TComponents...>();
};

template <class... TComponents>
void DerivesFromNode(const ZelNode<TComponents...>&);

} // namespace Detail

// A ZelNode, or a default-constructible type derived from one.
template <class T>
concept ZelNodeType = std::default_initializable<T> && requires(const T& aNode) { Detail::DerivesFromNode(aNode); };

// A node type a family can be made for: its required component types (ZelEntity and its slot
// types) are distinct. A node type whose types repeat is refused where its family would be made
// (ZelEngine::GetNodes), when the program is built.
template <class T>
concept ZelFamilyNode = ZelNodeType<T> && Detail::DistinctRequiredTypes<typename T::ComponentTypes>::value;

} // namespace Zelkit::Core
