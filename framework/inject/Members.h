#pragma once
// The [Inject] members of a class, declared once by a static registration that the container reads
// once per type:
//
//   class LobbyController : public ... {
//   public:
//       static void Bind(Zelkit::Inject::Members<LobbyController>& aMembers) {
//           aMembers.Property(&LobbyController::SetGame);
//       }
//   };
//
// A member is a public field or a property setter. It holds a plain pointer, an
// Engine::ObjectRef<T> (engine objects) or a std::shared_ptr<T> (other objects) to the type it asks
// the container for, optionally under a key. Inherit<Base>() adds the members a base class declares;
// a class that declares no Bind of its own has the members of the base whose Bind it inherits.
// Fields are filled before properties, each in the order declared.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "framework/inject/InjectInstance.h"

namespace Zelkit::Inject {

// The mark of one injected member: the key it is resolved with (empty: none).
struct InjectAttribute {
    std::string Key;
};

// How a member of type TSlot receives the resolved object.
template <class TSlot>
struct InjectSlot;

template <class T>
struct InjectSlot<T*> {
    using Requested = T;
    static T* From(const InjectInstance& aInstance) { return static_cast<T*>(aInstance.Get()); }
};

template <class T>
struct InjectSlot<Engine::ObjectRef<T>> {
    static_assert(std::is_base_of_v<Engine::Object, T>, "ObjectRef members are for engine objects");
    using Requested = T;
    static Engine::ObjectRef<T> From(const InjectInstance& aInstance) { return static_cast<T*>(aInstance.Get()); }
};

template <class T>
struct InjectSlot<std::shared_ptr<T>> {
    static_assert(!std::is_base_of_v<Engine::Object, T>,
                  "the engine owns its objects: inject them as a plain pointer or an Engine::ObjectRef");
    using Requested = T;
    static std::shared_ptr<T> From(const InjectInstance& aInstance) {
        return std::static_pointer_cast<T>(aInstance.Share());
    }
};

template <class TSlot>
concept InjectableSlot = requires { typename InjectSlot<TSlot>::Requested; };

template <class T>
struct InjectMember {
    InjectAttribute attribute;
    const std::type_info* type;  // the type resolved for it
    std::function<void(T&, const InjectInstance&)> assign;
};

template <class T>
class Members {
public:
    template <class TSlot, class TOwner>
        requires std::is_base_of_v<TOwner, T> && InjectableSlot<TSlot>
    Members& Field(TSlot TOwner::*aField, std::string aKey = {}) {
        _fields.push_back({{std::move(aKey)}, &typeid(typename InjectSlot<TSlot>::Requested),
                           [aField](T& aObject, const InjectInstance& aInstance) {
                               aObject.*aField = InjectSlot<TSlot>::From(aInstance);
                           }});
        return *this;
    }

    template <class TValue, class TOwner>
        requires std::is_base_of_v<TOwner, T> && InjectableSlot<std::remove_cvref_t<TValue>>
    Members& Property(void (TOwner::*aSetter)(TValue), std::string aKey = {}) {
        using Slot = std::remove_cvref_t<TValue>;
        _properties.push_back({{std::move(aKey)}, &typeid(typename InjectSlot<Slot>::Requested),
                               [aSetter](T& aObject, const InjectInstance& aInstance) {
                                   (aObject.*aSetter)(InjectSlot<Slot>::From(aInstance));
                               }});
        return *this;
    }

    // Adds the members that TBase declares in its own Bind (nothing when it has none).
    template <class TBase>
        requires std::is_base_of_v<TBase, T>
    Members& Inherit();

    const std::vector<InjectMember<T>>& Fields() const { return _fields; }
    const std::vector<InjectMember<T>>& Properties() const { return _properties; }

private:
    std::vector<InjectMember<T>> _fields;
    std::vector<InjectMember<T>> _properties;
};

template <class T>
concept HasInjectMembers = requires(Members<T>& aMembers) { T::Bind(aMembers); };

namespace Detail {
// The class whose members a Bind function declares.
template <class TBind>
struct BindOwner {};
template <class TOwner>
struct BindOwner<void (*)(Members<TOwner>&)> {
    using Type = TOwner;
};
} // namespace Detail

// T declares no Bind of its own but inherits the one of a base class, whose members it has.
template <class T>
concept InheritsInjectMembers = !HasInjectMembers<T> && requires { typename Detail::BindOwner<decltype(&T::Bind)>::Type; };

// The members T declares; those of the base whose Bind it inherits when it declares none; else none.
template <class T>
Members<T> MembersOf() {
    Members<T> members;
    if constexpr (HasInjectMembers<T>)
        T::Bind(members);
    else if constexpr (InheritsInjectMembers<T>)
        members.template Inherit<typename Detail::BindOwner<decltype(&T::Bind)>::Type>();
    return members;
}

template <class T>
template <class TBase>
    requires std::is_base_of_v<TBase, T>
Members<T>& Members<T>::Inherit() {
    const Members<TBase> base = MembersOf<TBase>();
    const auto adapt = [](const InjectMember<TBase>& aMember) {
        return InjectMember<T>{aMember.attribute, aMember.type,
                               [assign = aMember.assign](T& aObject, const InjectInstance& aInstance) {
                                   assign(static_cast<TBase&>(aObject), aInstance);
                               }};
    };
    for (const InjectMember<TBase>& member : base.Fields()) _fields.push_back(adapt(member));
    for (const InjectMember<TBase>& member : base.Properties()) _properties.push_back(adapt(member));
    return *this;
}

// What the container knows of one type, gathered once: how to make one and what to fill in it.
struct InjectTypeInfo {
    struct Member {
        InjectAttribute attribute;
        const std::type_info* type;
        std::function<void(void* aObject, const InjectInstance&)> assign;  // aObject points at the type
    };

    const std::type_info* type = nullptr;
    // Null when the container cannot make one: engine objects (the engine makes those), abstract
    // types and types without a default constructor.
    InjectInstance (*create)() = nullptr;
    std::vector<Member> fields;
    std::vector<Member> properties;

    template <class T>
    static InjectTypeInfo Of() {
        InjectTypeInfo info;
        info.type = &typeid(T);
        if constexpr (!std::is_base_of_v<Engine::Object, T> && !std::is_abstract_v<T> && std::default_initializable<T>)
            info.create = [] { return InjectInstance::Shared(std::make_shared<T>()); };
        const Members<T> members = MembersOf<T>();
        const auto erase = [](const InjectMember<T>& aMember) {
            return Member{aMember.attribute, aMember.type, [assign = aMember.assign](void* aObject, const InjectInstance& aInstance) {
                              assign(*static_cast<T*>(aObject), aInstance);
                          }};
        };
        for (const InjectMember<T>& member : members.Fields()) info.fields.push_back(erase(member));
        for (const InjectMember<T>& member : members.Properties()) info.properties.push_back(erase(member));
        return info;
    }
};

} // namespace Zelkit::Inject
