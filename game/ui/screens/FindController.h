#pragma once
// The controller of type T of the engine's Menu scenario, or null when there is no Menu (a scene
// without screens, a test) or no such controller: callers skip their UI call then.
#include <memory>

#include "framework/core/ZelEngine.h"
#include "game/ui/screens/Menu.h"

namespace Velqor {

template <class T>
std::shared_ptr<T> FindController() {
    std::shared_ptr<Menu> menu = Zelkit::Core::ZelEngine::Get<Menu>();
    return menu ? menu->GetController<T>() : nullptr;
}

} // namespace Velqor
