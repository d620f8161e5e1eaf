#pragma once
// Registration side of the injection container: what each requested type (and key) resolves to.
// A registration that clashes with an earlier one throws InjectError "Register type is failed!".
#include <concepts>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"
#include "framework/inject/InjectInstance.h"
#include "framework/inject/Members.h"

namespace Zelkit::Inject {

// A type the container can make itself: not an engine object (the engine makes those), concrete,
// default-constructible.
template <class T>
concept ContainerMade = !std::is_base_of_v<Engine::Object, T> && !std::is_abstract_v<T> && std::default_initializable<T>;

// Converts a pointer to TClass, passed as void*, to a pointer to TInterface.
template <class TInterface, class TClass>
void* CastTo(void* aObject) {
    return static_cast<TInterface*>(static_cast<TClass*>(aObject));
}

class IInjectContainer {
public:
    virtual ~IInjectContainer() = default;

    // T resolves to a new T each time.
    template <class T>
        requires ContainerMade<T>
    void Register() {
        RegisterType(typeid(T), &CastTo<T, T>, InjectTypeInfo::Of<T>(), false, {}, {});
    }
    // TInterface under aKey resolves to a new TClass each time.
    template <class TInterface, class TClass>
        requires ContainerMade<TClass> && std::derived_from<TClass, TInterface>
    void Register(std::string_view aKey = {}) {
        RegisterType(typeid(TInterface), &CastTo<TInterface, TClass>, InjectTypeInfo::Of<TClass>(), false, {}, aKey);
    }
    // T resolves to one T, made on first request.
    template <class T>
        requires ContainerMade<T>
    void RegisterSingleton() {
        RegisterType(typeid(T), &CastTo<T, T>, InjectTypeInfo::Of<T>(), true, {}, {});
    }
    // T under aKey resolves to this engine object (a scene component), returned as it is.
    template <class T>
        requires std::is_base_of_v<Engine::Object, T>
    void RegisterSingleton(T* aInstance, std::string_view aKey = {}) {
        RegisterType(typeid(T), &CastTo<T, T>, InjectTypeInfo::Of<T>(), true, InjectInstance::Of(aInstance), aKey);
    }
    // T under aKey resolves to this shared object, returned as it is.
    template <class T>
        requires(!std::is_base_of_v<Engine::Object, T>)
    void RegisterSingleton(std::shared_ptr<T> aInstance, std::string_view aKey = {}) {
        RegisterType(typeid(T), &CastTo<T, T>, InjectTypeInfo::Of<T>(), true, InjectInstance::Shared(std::move(aInstance)), aKey);
    }
    // TInterface under aKey resolves to one TClass, made on first request.
    template <class TInterface, class TClass>
        requires ContainerMade<TClass> && std::derived_from<TClass, TInterface>
    void RegisterSingleton(std::string_view aKey = {}) {
        RegisterType(typeid(TInterface), &CastTo<TInterface, TClass>, InjectTypeInfo::Of<TClass>(), true, {}, aKey);
    }

protected:
    // Every registration ends here: aInterfaceType under aKey resolves to aType (aCast turns a
    // pointer to aType into one to aInterfaceType), made fresh or once, or aInstance when given.
    virtual void RegisterType(const std::type_info& aInterfaceType, void* (*aCast)(void*), InjectTypeInfo aType,
                              bool aIsSingleton, InjectInstance aInstance, std::string_view aKey) = 0;
};

} // namespace Zelkit::Inject
