/*
 * Reads the global injector as a registration target or checks that it is set, the assert
 * reporting when its condition holds.
 */
#include "framework/inject/ZelInject.h"

#include "framework/logging/Z.h"

namespace Zelkit::Inject {

IInjectContainer* ZelInject::Container() { return dynamic_cast<IInjectContainer*>(_injector.get()); }

bool ZelInject::HasInjector() {
    Core::Z::Assert(_injector == nullptr, "Nothing can be injected before a bootstrapper has set the injector.", "ZelInject");
    return _injector != nullptr;
}

} // namespace Zelkit::Inject
