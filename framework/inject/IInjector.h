#pragma once
// Injecting side of the container: fills an object's [Inject] members (see Members.h) with what
// their types resolve to. A type never seen before is first registered under itself.
#include <memory>
#include <typeinfo>

#include "framework/inject/Members.h"

namespace Zelkit::Inject {

class IInjector {
public:
    virtual ~IInjector() = default;

    // Fills the members T declares and returns the object.
    template <class T>
    T& Inject(T& aObject) {
        Inject(typeid(T), static_cast<void*>(std::addressof(aObject)), &InjectTypeInfo::Of<T>);
        return aObject;
    }

    // aObject points at an aType; aDescribe tells its members when the type is new to the injector.
    virtual void* Inject(const std::type_info& aType, void* aObject, InjectTypeInfo (*aDescribe)()) = 0;
};

} // namespace Zelkit::Inject
