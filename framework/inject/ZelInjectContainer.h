#pragma once
// The injection container: a type-keyed registry of how to produce each requested type (a new
// object each time, one shared object made on first request, or a given object), from which
// objects get their [Inject] members filled. It is the one part of the framework that throws:
// every failure is an InjectError with one of these messages:
//   "Register type is failed!"  (the key is taken for that type, or the implementation type is
//                               already registered; the nested exception says which)
//   "The type `Game` is not registered."
//   "There is no implementation registered with the key `{0}` for the type `{1}`."
//   "The type `Game` can't be made by the container." (an engine object, abstract type or type
//                               without a default constructor that was never given as an instance)
//   "The types `Hen` and `Egg` need each other." (making one needs, through its members, another
//                               one of the same type still being made; a longer chain reads
//                               "The type `A` needs itself: `A` -> `B` -> `C` -> `A`.")
// A new container resolves IServiceLocator (no key) to itself; it must outlive what it fills.
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "framework/inject/IInjectContainer.h"
#include "framework/inject/IInjector.h"
#include "framework/inject/IServiceLocator.h"
#include "framework/inject/InjectError.h"

namespace Zelkit::Inject {

class ZelInjectContainer : public IInjectContainer, public IServiceLocator, public IInjector {
public:
    // How to produce and fill one implementation type.
    struct TypeData {
        const std::type_info* Type = nullptr;
        // The shared instance once there is one (given, or made on first request).
        InjectInstance Instance;
        std::vector<InjectTypeInfo::Member> Properties;
        std::vector<InjectTypeInfo::Member> Fields;
        bool IsSingleton = false;
        InjectInstance (*Make)() = nullptr;

        static TypeData Create(InjectTypeInfo aType, bool aIsSingleton, InjectInstance aInstance);
    };

    ZelInjectContainer();
    ZelInjectContainer(const ZelInjectContainer&) = delete;
    ZelInjectContainer& operator=(const ZelInjectContainer&) = delete;

    using IInjectContainer::Register;
    using IServiceLocator::Resolve;
    using IInjector::Inject;

    InjectInstance Resolve(const std::type_info& aType, std::string_view aKey) override;
    void* Inject(const std::type_info& aType, void* aObject, InjectTypeInfo (*aDescribe)()) override;

    // The type data of an implementation type, or null.
    const TypeData* GetTypeData(const std::type_info& aType) const;

protected:
    void RegisterType(const std::type_info& aInterfaceType, void* (*aCast)(void*), InjectTypeInfo aType,
                      bool aIsSingleton, InjectInstance aInstance, std::string_view aKey) override;

private:
    // What one requested type and key resolve to.
    struct Implementation {
        std::type_index type;
        void* (*cast)(void*);  // from a pointer to the implementation type to the requested one
    };

    // A new instance of the type, injected.
    InjectInstance Setup(TypeData& aTypeData);
    [[noreturn]] void FailCycle(const std::type_info& aType) const;
    void FillMembers(const TypeData& aTypeData, void* aObject);
    // The one place that writes both maps; writes nothing when it throws.
    void Register(const std::type_info& aInterfaceType, Implementation aImplementation, TypeData aTypeData,
                  std::string_view aKey);

    std::unordered_map<std::type_index, std::map<std::string, Implementation, std::less<>>> types;
    std::vector<const std::type_info*> making;  // the types being made, outermost first
    std::unordered_map<std::type_index, TypeData> typeDatas;  // node-based: entries stay put while it grows
};

} // namespace Zelkit::Inject
