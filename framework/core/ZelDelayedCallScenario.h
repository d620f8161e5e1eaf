#pragma once
// Holds the delayed calls and advances them once per ZelEngine::Execute, in scaled game time.
// During that pass the calls are locked (a lock of their own, apart from the scenario's lock of its
// systems): calls scheduled or removed by a firing callback are queued and applied at the end of
// the pass, so a new call is first advanced in the next frame, and a killed call still fires if it
// comes due in that same pass. Among calls due in the same frame, the latest scheduled fires first.
#include <memory>
#include <vector>

#include "framework/core/DelayedCall.h"
#include "framework/core/PendingChange.h"
#include "framework/core/ZelScenario.h"

namespace Zelkit::Core {

class ZelDelayedCallScenario : public ZelScenario {
public:
    ZelDelayedCallScenario() : ZelScenario("Delayed Call Scenario") {}

    using ZelScenario::Add;
    using ZelScenario::Remove;

    // Leaving the engine drops every call; joining keeps those already scheduled.
    void AddedToEngine() override;
    void RemovedFromEngine() override;
    void Execute() override;

    // No duplicate check. A missing call, or one without a callback, is refused with an assertion.
    void Add(std::shared_ptr<DelayedCall<>> aCall);
    void Remove(const std::shared_ptr<DelayedCall<>>& aCall);
    // Drops every scheduled call; queued changes stay.
    void Clear();
    int CallCount() const { return static_cast<int>(_delayedCalls.size()); }

    bool IsLocked() const { return _lockCount > 0; }
    void Lock() { ++_lockCount; }
    void Unlock();
    // Replays the queued changes in order (nothing while locked).
    void ApplyPending();

private:
    struct Pending {
        std::shared_ptr<DelayedCall<>> call;
        PendingChange change;
    };

    int _lockCount = 0;
    std::vector<std::shared_ptr<DelayedCall<>>> _delayedCalls;
    std::vector<Pending> _callPending;
    // Calls cleared during a pass stay alive until it ends, as one of them may be firing.
    std::vector<std::shared_ptr<DelayedCall<>>> _cleared;
};

} // namespace Zelkit::Core
