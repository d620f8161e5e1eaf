#pragma once
// The shared scenario "Task Manager Scenario": every frame it steps each started automatic task
// manager once, from the last one added to the first. It holds those managers, so a started
// manager runs on even when its creator keeps no reference to it.
//
// A pass walks the managers the list held when it began, each once: a manager that starts during
// the pass is first stepped in the next one, and a manager that stops meanwhile, itself or another,
// stays alive until the pass ends (and, being stopped, does nothing), so none is skipped.
#include <cstddef>
#include <memory>

#include "framework/core/WalkSafeList.h"
#include "framework/core/ZelScenario.h"

namespace Zelkit::Tasks {

class ZelTaskManager;

class ZelTaskManagerScenario : public Core::ZelScenario {
public:
    ZelTaskManagerScenario() : Core::ZelScenario("Task Manager Scenario") {}

    using Core::ZelScenario::Add;
    using Core::ZelScenario::Remove;

    // Leaving the engine forgets every manager. The list is made with the scenario rather than on
    // joining the engine: a manager may start while the scenario's joining still waits on a locked
    // engine, and must not be lost when it joins.
    void RemovedFromEngine() override;
    void Execute() override;

    // No duplicate check (ZelTaskManager::Start adds a manager once); a missing manager is refused.
    void Add(std::shared_ptr<ZelTaskManager> aTaskManager);
    // Removes the first occurrence.
    void Remove(const ZelTaskManager& aTaskManager);
    // Kills every manager, from the last to the first.
    void KillAll();

    bool Contains(const ZelTaskManager& aTaskManager) const;
    std::size_t ManagerCount() const { return _managers.Size(); }

private:
    Core::WalkSafeList<std::shared_ptr<ZelTaskManager>> _managers;
};

} // namespace Zelkit::Tasks
