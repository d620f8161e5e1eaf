/*
 * Keeps a scenario's systems in one priority-sorted list per role and runs each pass over the
 * matching list. Add enters a system in the list of every role it implements, and Remove takes it
 * out again. While the scenario is locked both only queue the change, and the last Unlock replays
 * the queue in order. Enable and Disable set the flag that Execute, ExecuteFixed and Cleanup
 * check; the other passes run regardless of it.
 */
#include "framework/core/ZelBaseScenario.h"

#include <algorithm>
#include <exception>

#include "framework/logging/Z.h"

namespace Zelkit::Core {

namespace {

// Walks a role list from the last entry to the first.
template <class TRole, class TCall>
void RunPass(WalkSafeList<ZelPriorityPair<TRole>>& aList, TCall aCall) {
    // The lists ascend by priority, so the backward walk calls the highest priority first and,
    // among equals, the latest added first: A(1), B(5), C(5) run as C, B, A. A system removed
    // during the pass is still called if its turn had not come.
    aList.ForEachBackward([&](const ZelPriorityPair<TRole>& aPair) { aCall(*aPair.System); });
}

} // namespace

ZelBaseScenario::ZelBaseScenario(std::string aName) : _name(std::move(aName)) {}

template <class TRole>
void ZelBaseScenario::Insert(RoleList<TRole>& aList, const std::shared_ptr<ISystem>& aSystem, std::int32_t aPriority) {
    // Null when the system lacks this role, which lets Add offer every system to every list.
    std::shared_ptr<TRole> role = std::dynamic_pointer_cast<TRole>(aSystem);
    if (!role) return;
    std::vector<ZelPriorityPair<TRole>>& pairs = aList.Edit();
    // After every entry of the same priority: the stable order of a re-sort.
    auto at = std::upper_bound(pairs.begin(), pairs.end(), aPriority,
                               [](std::int32_t aValue, const ZelPriorityPair<TRole>& aPair) { return aValue < aPair.Priority; });
    pairs.insert(at, ZelPriorityPair<TRole>{std::move(role), aPriority});
}

template <class TRole>
bool ZelBaseScenario::RemoveAll(RoleList<TRole>& aList, const std::shared_ptr<ISystem>& aSystem) {
    // The list holds role pointers, so the system is cast to the same role before comparing.
    auto* role = dynamic_cast<TRole*>(aSystem.get());
    if (role == nullptr) return false;
    const auto matches = [role](const ZelPriorityPair<TRole>& aPair) { return aPair.System.get() == role; };
    // Looked up through Items first, because Edit copies the list while it is being walked; an
    // absent system costs no copy.
    const std::vector<ZelPriorityPair<TRole>>& current = aList.Items();
    if (std::none_of(current.begin(), current.end(), matches)) return false;
    std::erase_if(aList.Edit(), matches);
    return true;
}

std::shared_ptr<ISystem> ZelBaseScenario::Add(std::shared_ptr<ISystem> aSystem, std::int32_t aPriority) {
    if (!aSystem) {
        Z::Assert(true, Z::Format("Can't add a missing system to `{0}`.", _name), "ZelBaseScenario");
        return nullptr;
    }
    if (IsLocked()) {
        // The system is returned at once, but it joins the lists and gets AddedToEngine only on
        // replay.
        _pending.push_back({{aSystem, aPriority}, PendingChange::Add});
        return aSystem;
    }
    Insert(_systems, aSystem, aPriority);
    Insert(_initializeSystems, aSystem, aPriority);
    Insert(_deinitializeSystems, aSystem, aPriority);
    Insert(_disableSystems, aSystem, aPriority);
    Insert(_enableSystems, aSystem, aPriority);
    Insert(_executeSystems, aSystem, aPriority);
    Insert(_executeFixedSystems, aSystem, aPriority);
    Insert(_cleanupSystems, aSystem, aPriority);
    Insert(_resetSystems, aSystem, aPriority);
    aSystem->AddedToEngine();
    return aSystem;
}

std::shared_ptr<ISystem> ZelBaseScenario::Remove(std::shared_ptr<ISystem> aSystem) {
    if (!aSystem) return nullptr;
    if (IsLocked()) {
        _pending.push_back({{aSystem, 0}, PendingChange::Remove});
        return aSystem;
    }
    // _systems takes every added system, so it decides whether this one is known; an unknown
    // system gets no RemovedFromEngine.
    if (!RemoveAll(_systems, aSystem)) return aSystem;
    RemoveAll(_initializeSystems, aSystem);
    RemoveAll(_deinitializeSystems, aSystem);
    RemoveAll(_disableSystems, aSystem);
    RemoveAll(_enableSystems, aSystem);
    RemoveAll(_executeSystems, aSystem);
    RemoveAll(_executeFixedSystems, aSystem);
    RemoveAll(_cleanupSystems, aSystem);
    RemoveAll(_resetSystems, aSystem);
    aSystem->RemovedFromEngine();
    return aSystem;
}

void ZelBaseScenario::Initialize() {
    RunPass(_initializeSystems, [](IInitializeSystem& aSystem) { aSystem.Initialize(); });
}

void ZelBaseScenario::Deinitialize() {
    RunPass(_deinitializeSystems, [](IDeinitializeSystem& aSystem) { aSystem.Deinitialize(); });
}

void ZelBaseScenario::Execute() {
    if (!_enabled) return;
    RunPass(_executeSystems, [](IExecuteSystem& aSystem) { aSystem.Execute(); });
}

void ZelBaseScenario::ExecuteFixed() {
    if (!_enabled) return;
    RunPass(_executeFixedSystems, [](IExecuteFixedSystem& aSystem) { aSystem.ExecuteFixed(); });
}

void ZelBaseScenario::Cleanup() {
    if (!_enabled) return;
    RunPass(_cleanupSystems, [](ICleanupSystem& aSystem) { aSystem.Cleanup(); });
}

void ZelBaseScenario::Disable() {
    RunPass(_disableSystems, [](IDisableSystem& aSystem) { aSystem.Disable(); });
    _enabled = false;
}

void ZelBaseScenario::Enable() {
    RunPass(_enableSystems, [](IEnableSystem& aSystem) { aSystem.Enable(); });
    _enabled = true;
}

void ZelBaseScenario::Reset() {
    RunPass(_resetSystems, [](IResetSystem& aSystem) { aSystem.Reset(); });
}

void ZelBaseScenario::Lock() { ++_lockCount; }

void ZelBaseScenario::Unlock() {
    // Locks nest: after two Lock calls the first Unlock leaves 1 and returns, the second replays.
    // An unmatched Unlock would leave -1, so the count is set back to 0.
    if (--_lockCount > 0) return;
    _lockCount = 0;
    ApplyPending();
}

void ZelBaseScenario::ApplyPending() {
    // One entry at a time, as a replayed change may lock the scenario again (the rest then waits,
    // in order, for that lock's last Unlock). Every entry is replayed even when one fails (a
    // system's AddedToEngine may throw an injection error); the first failure is passed on after.
    std::exception_ptr failure;
    while (!_pending.empty() && !IsLocked()) {
        // Taken off the queue before the replay, which may itself append to _pending, and so that
        // a failing entry is not replayed again.
        Pending entry = std::move(_pending.front());
        _pending.erase(_pending.begin());
        try {
            if (entry.change == PendingChange::Add) Add(std::move(entry.pair.System), entry.pair.Priority);
            else Remove(std::move(entry.pair.System));
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

} // namespace Zelkit::Core
