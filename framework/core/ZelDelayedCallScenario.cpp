#include "framework/core/ZelDelayedCallScenario.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/core/Time.h"
#include "framework/core/ZelLockScope.h"
#include "framework/logging/Z.h"

namespace Zelkit::Core {

// Calls scheduled before the scenario joined (its addition to a locked root waits for the root's
// Unlock) are kept: dropping them would lose them without a trace. Leaving the engine empties it.
void ZelDelayedCallScenario::AddedToEngine() { ZelScenario::AddedToEngine(); }

void ZelDelayedCallScenario::RemovedFromEngine() {
    ZelScenario::RemovedFromEngine();
    Clear();
    _callPending.clear();
}

void ZelDelayedCallScenario::Execute() {
    ZelScenario::Execute();
    ZelLockScope<ZelDelayedCallScenario> lock(*this);
    const float step = Engine::Time::Current().DeltaTime();
    // While locked the list only changes by being cleared, never by an add or a remove.
    for (std::size_t i = _delayedCalls.size(); i-- > 0;) {
        if (i >= _delayedCalls.size()) break;
        DelayedCall<>* call = _delayedCalls[i].get();
        if (call->Update(step) && i < _delayedCalls.size() && _delayedCalls[i].get() == call)
            _delayedCalls.erase(_delayedCalls.begin() + static_cast<std::ptrdiff_t>(i));
    }
    lock.Unlock();
}

void ZelDelayedCallScenario::Add(std::shared_ptr<DelayedCall<>> aCall) {
    if (!aCall || !aCall->HasProcess()) {
        Z::Assert(true, "A delayed call needs a callback; it was not scheduled.", "ZelDelayedCallScenario");
        return;
    }
    if (IsLocked()) {
        _callPending.push_back({std::move(aCall), PendingChange::Add});
        return;
    }
    _delayedCalls.push_back(std::move(aCall));
}

void ZelDelayedCallScenario::Remove(const std::shared_ptr<DelayedCall<>>& aCall) {
    if (!aCall) return;
    if (IsLocked()) {
        _callPending.push_back({aCall, PendingChange::Remove});
        return;
    }
    auto at = std::find(_delayedCalls.begin(), _delayedCalls.end(), aCall);
    if (at != _delayedCalls.end()) _delayedCalls.erase(at);
}

void ZelDelayedCallScenario::Clear() {
    if (IsLocked())
        _cleared.insert(_cleared.end(), std::make_move_iterator(_delayedCalls.begin()),
                        std::make_move_iterator(_delayedCalls.end()));
    _delayedCalls.clear();
}

void ZelDelayedCallScenario::Unlock() {
    if (--_lockCount > 0) return;
    _lockCount = 0;
    ApplyPending();
    _cleared.clear();
}

void ZelDelayedCallScenario::ApplyPending() {
    if (IsLocked()) return;
    // Replaying calls out to nothing, so the queue cannot grow meanwhile.
    for (Pending& entry : _callPending) {
        if (entry.change == PendingChange::Add) Add(std::move(entry.call));
        else Remove(entry.call);
    }
    _callPending.clear();
}

} // namespace Zelkit::Core
