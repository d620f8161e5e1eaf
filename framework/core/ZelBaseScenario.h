#pragma once
// An ordered container of systems, each with a priority. A scenario is itself a system of every
// role, so scenarios nest and a pass on one reaches the systems of the scenarios inside it.
//
// Every list is kept in ascending priority, equal priorities in the order they were added; passes
// walk their list from the last entry to the first, so higher priorities run first and, among equal
// ones, the most recently added. A pass calls the systems present when it began, each once: a
// system added during a pass is first called in the next one. While the scenario is locked, adds
// and removes are queued and replayed, in order, by the last Unlock. The scenario holds its systems
// without owning their fate: removing a system does not destroy it.
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/ISystem.h"
#include "framework/core/PendingChange.h"
#include "framework/core/WalkSafeList.h"

namespace Zelkit::Core {

// A system seen through one role, with its priority.
template <class T>
struct ZelPriorityPair {
    std::shared_ptr<T> System;
    std::int32_t Priority = 0;
};

class ZelBaseScenario : public ISystem,
                        public IInitializeSystem,
                        public IDeinitializeSystem,
                        public IExecuteSystem,
                        public IExecuteFixedSystem,
                        public ICleanupSystem,
                        public IEnableSystem,
                        public IDisableSystem,
                        public IResetSystem {
public:
    explicit ZelBaseScenario(std::string aName);
    ZelBaseScenario(const ZelBaseScenario&) = delete;
    ZelBaseScenario& operator=(const ZelBaseScenario&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string aName) { _name = std::move(aName); }
    bool IsLocked() const { return _lockCount > 0; }

    // Makes a T (the scenario constructs it, never the caller) and adds it.
    template <class T>
        requires std::derived_from<T, ISystem> && std::default_initializable<T>
    std::shared_ptr<T> Add(std::int32_t aPriority) {
        auto system = std::make_shared<T>();
        Add(system, aPriority);
        return system;
    }
    // No duplicate check: a system added twice is in every list twice. Returns aSystem.
    virtual std::shared_ptr<ISystem> Add(std::shared_ptr<ISystem> aSystem, std::int32_t aPriority);
    // Removes every entry of aSystem; RemovedFromEngine runs once if there was one. Returns aSystem.
    virtual std::shared_ptr<ISystem> Remove(std::shared_ptr<ISystem> aSystem);

    // The first system of type T (lowest priority, earliest added among equals), or null. Only this
    // scenario's own systems are searched.
    template <class T>
    std::shared_ptr<T> Get() const {
        for (const ZelPriorityPair<ISystem>& pair : _systems.Items())
            if (auto system = std::dynamic_pointer_cast<T>(pair.System)) return system;
        return nullptr;
    }
    template <class T>
    std::shared_ptr<T> Remove() {
        std::shared_ptr<T> system = Get<T>();
        if (system) Remove(std::shared_ptr<ISystem>(system));
        return system;
    }

    void AddedToEngine() override {}
    void RemovedFromEngine() override {}
    void Initialize() override;
    void Deinitialize() override;
    // Execute, ExecuteFixed and Cleanup do nothing while the scenario is disabled.
    void Execute() override;
    void ExecuteFixed() override;
    void Cleanup() override;
    // Runs the disable systems, then disables the scenario.
    void Disable() override;
    // Runs the enable systems, then enables the scenario.
    void Enable() override;
    void Reset() override;

    void Lock();
    void Unlock();
    // Replays the queued changes in order (nothing while locked).
    void ApplyPending();

private:
    struct Pending {
        ZelPriorityPair<ISystem> pair;
        PendingChange change;
    };

    template <class TRole>
    using RoleList = WalkSafeList<ZelPriorityPair<TRole>>;

    template <class TRole>
    static void Insert(RoleList<TRole>& aList, const std::shared_ptr<ISystem>& aSystem, std::int32_t aPriority);
    template <class TRole>
    static bool RemoveAll(RoleList<TRole>& aList, const std::shared_ptr<ISystem>& aSystem);

    int _lockCount = 0;
    bool _enabled = true;
    RoleList<ISystem> _systems;
    RoleList<IInitializeSystem> _initializeSystems;
    RoleList<IDeinitializeSystem> _deinitializeSystems;
    RoleList<IExecuteSystem> _executeSystems;
    RoleList<IExecuteFixedSystem> _executeFixedSystems;
    RoleList<IEnableSystem> _enableSystems;
    RoleList<IDisableSystem> _disableSystems;
    RoleList<ICleanupSystem> _cleanupSystems;
    RoleList<IResetSystem> _resetSystems;
    std::vector<Pending> _pending;
    std::string _name;
};

} // namespace Zelkit::Core
