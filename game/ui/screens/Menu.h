#pragma once
// The UI scenario: it registers one controller per screen and finds controllers by type. Each
// controller is kept twice, in creation order for the lookups and as a system of the scenario at
// priority 0 (so it gets the engine's lifecycle calls and, when it has per-frame work, Execute).
// A lookup scans at most a handful of entries with a dynamic_cast each and allocates nothing.
#include <concepts>
#include <memory>
#include <utility>
#include <vector>

#include "framework/core/ISystem.h"
#include "framework/core/ZelScenario.h"
#include "game/ui/screens/IController.h"

namespace Velqor {

template <class T>
concept ScreenController = std::derived_from<T, IController> && std::derived_from<T, Zelkit::Core::ISystem> &&
                           std::default_initializable<T>;

class Menu : public Zelkit::Core::ZelScenario {
public:
    Menu() : ZelScenario("Menu") {}

    // Constructs a T, registers it and adds it as a system: its AddedToEngine has run on return,
    // unless the scenario is locked (then it runs when the scenario applies its pending changes).
    // No duplicate check: a second T is a second controller.
    template <class T>
        requires ScreenController<T>
    std::shared_ptr<T> Create() {
        auto controller = std::make_shared<T>();
        _controllers.push_back({controller, controller});
        Add(std::shared_ptr<Zelkit::Core::ISystem>(controller), 0);
        return controller;
    }

    // The first registered controller that is a T (or derives from it), or null.
    template <class T>
    std::shared_ptr<T> GetController() const {
        for (const Entry& entry : _controllers)
            if (T* found = dynamic_cast<T*>(entry.controller.get())) return std::shared_ptr<T>(entry.controller, found);
        return nullptr;
    }

    template <class T>
    bool ContainsController() const {
        for (const Entry& entry : _controllers)
            if (dynamic_cast<T*>(entry.controller.get())) return true;
        return false;
    }

    // Removes the first T from the scenario (its RemovedFromEngine runs, deferred while locked) and
    // from the registry; nothing when there is none.
    template <class T>
    void DestroyController() {
        for (const Entry& entry : _controllers) {
            if (!dynamic_cast<T*>(entry.controller.get())) continue;
            const Entry removed = entry;  // the list may change while the controller leaves
            Remove(removed.system);
            std::erase_if(_controllers, [&](const Entry& aEntry) { return aEntry.controller == removed.controller; });
            return;
        }
    }

    std::size_t ControllerCount() const { return _controllers.size(); }

private:
    struct Entry {
        std::shared_ptr<IController> controller;
        std::shared_ptr<Zelkit::Core::ISystem> system;
    };

    std::vector<Entry> _controllers;
};

} // namespace Velqor
