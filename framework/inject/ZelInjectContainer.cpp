/*
 * Answers a request in two steps: the requested type and key lead to an implementation type and a
 * cast, and that type leads to its single TypeData entry. Resolve then hands out a stored instance
 * or goes through Setup, which makes the object and fills its members by calling Resolve for each,
 * so one request can build a whole graph. Inject enters at the filling step with an object that
 * already exists.
 */
#include "framework/inject/ZelInjectContainer.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Object.h"

namespace Zelkit::Inject {

namespace {

std::string NameOf(const std::type_info& aType) { return Engine::UnqualifiedTypeName(aType); }

void* Same(void* aObject) { return aObject; }

// Throws the registration error with aCause nested in it.
[[noreturn]] void FailRegistration(const std::string& aCause) {
    // Throwing first makes the cause the current exception, which is what throw_with_nested
    // captures.
    try {
        throw std::invalid_argument(aCause);
    } catch (...) {
        std::throw_with_nested(InjectError("Register type is failed!"));
    }
}

} // namespace

ZelInjectContainer::TypeData ZelInjectContainer::TypeData::Create(InjectTypeInfo aType, bool aIsSingleton,
                                                                   InjectInstance aInstance) {
    TypeData data;
    data.Type = aType.type;
    data.Instance = std::move(aInstance);
    data.Properties = std::move(aType.properties);
    data.Fields = std::move(aType.fields);
    data.IsSingleton = aIsSingleton;
    data.Make = aType.create;
    return data;
}

// The pointer converts to IServiceLocator before it becomes void*, so Same is enough; held as
// borrowed, the container does not own itself.
ZelInjectContainer::ZelInjectContainer() {
    // As RegisterSingleton<IServiceLocator>(this): the type data is the locator's, not the container's.
    Register(typeid(IServiceLocator), {typeid(IServiceLocator), &Same},
             TypeData::Create(InjectTypeInfo::Of<IServiceLocator>(), true, InjectInstance::Of<IServiceLocator>(this)), {});
}

void ZelInjectContainer::RegisterType(const std::type_info& aInterfaceType, void* (*aCast)(void*), InjectTypeInfo aType,
                                      bool aIsSingleton, InjectInstance aInstance, std::string_view aKey) {
    const std::type_info& type = *aType.type;
    Register(aInterfaceType, {type, aCast}, TypeData::Create(std::move(aType), aIsSingleton, std::move(aInstance)), aKey);
}

void ZelInjectContainer::Register(const std::type_info& aInterfaceType, Implementation aImplementation,
                                  TypeData aTypeData, std::string_view aKey) {
    // Both checks come first, so a failed registration leaves neither map half-written.
    if (auto keys = types.find(aInterfaceType); keys != types.end() && keys->second.contains(aKey))
        FailRegistration(fmt::format("The key `{0}` is already taken for the type `{1}`.", aKey, NameOf(aInterfaceType)));
    // An implementation has one entry, whatever it is requested as: after Register<IGame, Game>(),
    // Register<Game>() fails here although its key is free.
    if (typeDatas.contains(aImplementation.type))
        FailRegistration(fmt::format("The type `{0}` is already registered as an implementation.", NameOf(*aTypeData.Type)));
    const std::type_index implementation = aImplementation.type;
    types[aInterfaceType].emplace(std::string(aKey), aImplementation);
    typeDatas.emplace(implementation, std::move(aTypeData));
}

const ZelInjectContainer::TypeData* ZelInjectContainer::GetTypeData(const std::type_info& aType) const {
    auto found = typeDatas.find(aType);
    return found == typeDatas.end() ? nullptr : &found->second;
}

InjectInstance ZelInjectContainer::Resolve(const std::type_info& aType, std::string_view aKey) {
    auto keys = types.find(aType);
    if (keys == types.end()) throw InjectError("The type `" + NameOf(aType) + "` is not registered.");
    auto implementation = keys->second.find(aKey);
    if (implementation == keys->second.end())
        throw InjectError(fmt::format("There is no implementation registered with the key `{0}` for the type `{1}`.", aKey,
                                      NameOf(aType)));
    const Implementation found = implementation->second;
    TypeData& data = typeDatas.at(found.type);
    if (!data.IsSingleton) return Setup(data).Cast(found.cast);
    // A given instance is handed out as it is, never injected.
    if (!data.Instance.IsSet()) data.Instance = Setup(data);
    // An engine object destroyed since its registration still counts as set, so it comes out as
    // null here instead of going to Setup.
    return data.Instance.Cast(found.cast);
}

InjectInstance ZelInjectContainer::Setup(TypeData& aTypeData) {
    if (aTypeData.Make == nullptr) throw InjectError("The type `" + NameOf(*aTypeData.Type) + "` can't be made by the container.");
    // Without this check a cycle would recurse without end, since even a singleton is stored only
    // after its Setup returns.
    if (std::find(making.begin(), making.end(), aTypeData.Type) != making.end()) FailCycle(*aTypeData.Type);
    making.push_back(aTypeData.Type);
    // Pops on an exception too; a leftover entry would make a later request for the type look like
    // a cycle.
    struct Made {
        std::vector<const std::type_info*>& making;
        ~Made() { making.pop_back(); }
    } made{making};
    InjectInstance instance = aTypeData.Make();
    FillMembers(aTypeData, instance.Get());
    return instance;
}

void ZelInjectContainer::FailCycle(const std::type_info& aType) const {
    // Outer types that merely led into the cycle are dropped: with Game, Hen, Egg in making and
    // Hen asked for again, first is Hen, the distance is 2 and the short message is used.
    const auto first = std::find(making.begin(), making.end(), &aType);
    if (making.end() - first == 2)
        throw InjectError(fmt::format("The types `{0}` and `{1}` need each other.", NameOf(**first), NameOf(*first[1])));
    std::string chain;
    for (auto type = first; type != making.end(); ++type) chain += fmt::format("`{}` -> ", NameOf(**type));
    throw InjectError(fmt::format("The type `{0}` needs itself: {1}`{0}`.", NameOf(aType), chain));
}

void* ZelInjectContainer::Inject(const std::type_info& aType, void* aObject, InjectTypeInfo (*aDescribe)()) {
    const TypeData* data = GetTypeData(aType);
    // A type first met here gets an entry under the empty key, so registering it afterwards fails;
    // explicit registrations have to come before the first injection.
    if (data == nullptr) {
        Register(aType, {aType, &Same}, TypeData::Create(aDescribe(), false, {}), {});
        data = GetTypeData(aType);
    }
    FillMembers(*data, aObject);
    return aObject;
}

void ZelInjectContainer::FillMembers(const TypeData& aTypeData, void* aObject) {
    // Setters run once the fields are in place and may read them. If a Resolve throws, members
    // assigned so far keep their values.
    for (const InjectTypeInfo::Member& field : aTypeData.Fields) field.assign(aObject, Resolve(*field.type, field.attribute.Key));
    for (const InjectTypeInfo::Member& property : aTypeData.Properties)
        property.assign(aObject, Resolve(*property.type, property.attribute.Key));
}

} // namespace Zelkit::Inject
