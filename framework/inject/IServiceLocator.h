#pragma once
// Resolving side of the injection container. Engine objects resolve to a plain pointer (null once
// the engine destroyed them), other objects to a shared pointer. An unregistered type or key
// throws InjectError.
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"
#include "framework/inject/InjectInstance.h"

namespace Zelkit::Inject {

template <class T>
using Resolved = std::conditional_t<std::is_base_of_v<Engine::Object, T>, T*, std::shared_ptr<T>>;

class IServiceLocator {
public:
    virtual ~IServiceLocator() = default;

    template <class T>
    Resolved<T> Resolve(std::string_view aKey = {}) {
        const InjectInstance instance = Resolve(typeid(T), aKey);
        if constexpr (std::is_base_of_v<Engine::Object, T>) return static_cast<T*>(instance.Get());
        else return std::static_pointer_cast<T>(instance.Share());
    }

    // The object registered for aType under aKey (an empty key: none), seen as an aType.
    virtual InjectInstance Resolve(const std::type_info& aType, std::string_view aKey) = 0;
};

} // namespace Zelkit::Inject
