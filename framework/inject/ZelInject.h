#pragma once
// The global access point of injection: the injector set by the bootstrapper, through which
// objects get their [Inject] members filled. Injecting before there is an injector is a programming
// error: it is reported and leaves the object as it is.
#include <concepts>
#include <memory>

#include "engine/core/Component.h"
#include "framework/inject/IInjectContainer.h"
#include "framework/inject/IInjector.h"

namespace Zelkit::Inject {

class ZelInject {
public:
    ZelInject() = delete;

    // The injector seen as a container, or null when it is none (or there is no injector).
    static IInjectContainer* Container();
    static IInjector* Injector() { return _injector.get(); }
    static void SetInjector(std::shared_ptr<IInjector> aInjector) { _injector = std::move(aInjector); }

    template <class T>
    static T& Inject(T& aObject) {
        if (!HasInjector()) return aObject;
        return _injector->Inject(aObject);
    }
    // The form used by scene components: ZelInject::InjectMono(this).
    template <class T>
        requires std::derived_from<T, Engine::Component>
    static T* InjectMono(T* aObject) {
        if (aObject != nullptr) Inject(*aObject);
        return aObject;
    }

private:
    static bool HasInjector();

    static inline std::shared_ptr<IInjector> _injector;
};

} // namespace Zelkit::Inject
