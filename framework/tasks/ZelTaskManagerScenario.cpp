/*
 * Steps and kills the managers on one shared list. Reads go through Items, changes through Edit
 * and calls into the managers through ForEachBackward, so a manager may add or remove entries
 * while it is being called. The list's shared pointers keep a manager alive until it is removed or
 * the scenario leaves the engine.
 */
#include "framework/tasks/ZelTaskManagerScenario.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "framework/logging/Z.h"
#include "framework/tasks/ZelTaskManager.h"

namespace Zelkit::Tasks {

namespace {

// Matches by address, so a caller needs only a reference to the manager, not its owning pointer.
bool IsManager(const std::shared_ptr<ZelTaskManager>& aEntry, const ZelTaskManager& aTaskManager) {
    return aEntry.get() == &aTaskManager;
}

} // namespace

void ZelTaskManagerScenario::RemovedFromEngine() {
    Core::ZelScenario::RemovedFromEngine();
    _managers.Edit().clear();
}

void ZelTaskManagerScenario::Execute() {
    Core::ZelScenario::Execute();
    _managers.ForEachBackward([](const std::shared_ptr<ZelTaskManager>& aTaskManager) { aTaskManager->Execute(); });
}

void ZelTaskManagerScenario::Add(std::shared_ptr<ZelTaskManager> aTaskManager) {
    if (!aTaskManager) {
        Core::Z::Assert(true, "Can't add a missing task manager.", "ZelTaskManagerScenario");
        return;
    }
    _managers.Edit().push_back(std::move(aTaskManager));
}

void ZelTaskManagerScenario::Remove(const ZelTaskManager& aTaskManager) {
    const std::vector<std::shared_ptr<ZelTaskManager>>& current = _managers.Items();
    // Looks before calling Edit, so removing an unlisted manager changes nothing, and the search
    // below is sure to find an entry it can dereference.
    if (std::none_of(current.begin(), current.end(), [&](const auto& aEntry) { return IsManager(aEntry, aTaskManager); }))
        return;
    std::vector<std::shared_ptr<ZelTaskManager>>& managers = _managers.Edit();
    auto at = std::find_if(managers.begin(), managers.end(), [&](const auto& aEntry) { return IsManager(aEntry, aTaskManager); });
    // Taken out of the list before it is let go: its destruction may come back to this list.
    std::shared_ptr<ZelTaskManager> removed = std::move(*at);
    // Erases the slot the move left empty: with A, B, A listed, removing A leaves B, A.
    managers.erase(at);
}

void ZelTaskManagerScenario::KillAll() {
    _managers.ForEachBackward([](const std::shared_ptr<ZelTaskManager>& aTaskManager) { aTaskManager->Kill(); });
}

bool ZelTaskManagerScenario::Contains(const ZelTaskManager& aTaskManager) const {
    const std::vector<std::shared_ptr<ZelTaskManager>>& current = _managers.Items();
    return std::any_of(current.begin(), current.end(), [&](const auto& aEntry) { return IsManager(aEntry, aTaskManager); });
}

} // namespace Zelkit::Tasks
