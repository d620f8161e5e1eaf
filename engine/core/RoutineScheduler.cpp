/*
 * Keeps running routines and delayed calls and advances them in passes. Stopping, finishing and
 * cancelling only flag an entry and set _dirty; Compact later erases flagged entries and destroys
 * their coroutine frames, and runs only while _stepping is zero. A routine or delayed call can
 * therefore stop itself or start others while the lists are being walked. Start takes over the
 * coroutine handle, so its frame is freed by Compact or the destructor.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"

namespace Engine {

RoutineScheduler::~RoutineScheduler() {
    for (auto& r : _running) r.handle.destroy();
}

RoutineId RoutineScheduler::Start(Behaviour& aOwner, Routine aRoutine) {
    Routine::Handle handle = aRoutine.Release();
    // Ids count up from 1, so 0 marks an empty routine that was not started.
    if (!handle) return 0;
    RoutineId id = _nextId++;
    // Registered before its first step, so the routine may stop itself or its owner's routines.
    _running.push_back({id, &aOwner, handle});
    // An index survives the vector growing during the first step, and no entry is erased before
    // that step returns.
    std::size_t index = _running.size() - 1;
    if (StepTracked(handle)) {
        _running[index].stopped = true;
        _dirty = true;
    }
    CompactWhenIdle();
    return id;
}

void RoutineScheduler::Stop(RoutineId aId) {
    for (auto& r : _running)
        if (r.id == aId) {
            r.stopped = true;
            _dirty = true;
        }
    CompactWhenIdle();
}

void RoutineScheduler::StopAll(const Behaviour& aOwner) {
    for (auto& r : _running)
        if (r.owner == &aOwner) {
            r.stopped = true;
            _dirty = true;
        }
    CompactWhenIdle();
}

void RoutineScheduler::Invoke(Behaviour& aOwner, std::string aName, std::function<void()> aCall, float aSeconds) {
    if (!aCall) return;
    // A negative delay counts as zero, and the due time is in scaled time.
    double due = Time::Current().TimeSinceStart() + std::max(aSeconds, 0.0f);
    _invocations.push_back({&aOwner, ObjectRef<Behaviour>(&aOwner), std::move(aName), std::move(aCall), due});
}

void RoutineScheduler::CancelInvoke(const Behaviour& aOwner, const std::string* aName) {
    for (auto& inv : _invocations)
        if (inv.owner == &aOwner && (!aName || inv.name == *aName)) {
            // RunDue and IsInvoking skip a flagged entry until a later compaction removes it.
            inv.cancelled = true;
            _dirty = true;
        }
}

bool RoutineScheduler::IsInvoking(const Behaviour& aOwner, const std::string& aName) const {
    return std::any_of(_invocations.begin(), _invocations.end(), [&](const Invocation& inv) {
        return inv.owner == &aOwner && !inv.cancelled && inv.name == aName;
    });
}

void RoutineScheduler::Forget(const Behaviour& aOwner) {
    // Cancelling comes first because only StopAll ends with a compaction, which can then drop both
    // kinds.
    CancelInvoke(aOwner, nullptr);
    StopAll(aOwner);
}

void RoutineScheduler::RunDue(const Time& aTime) {
    ++_stepping;  // nothing is compacted while this pass walks the lists by index
    // Routines started during this pass wait for the next one (their first step already ran).
    std::size_t count = _running.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_running[i].stopped) continue;
        // The step may grow the vector (a routine starting another), so index rather than hold a reference.
        if (StepTracked(_running[i].handle)) {
            _running[i].stopped = true;
            _dirty = true;
        }
    }
    // Counted after the routines have stepped, so a call they add without delay can fire in this
    // pass; one added by a firing call waits for the next.
    std::size_t invocationCount = _invocations.size();
    double now = aTime.TimeSinceStart();
    for (std::size_t i = 0; i < invocationCount; ++i) {
        if (_invocations[i].cancelled || _invocations[i].dueTime > now + 1e-9) continue;
        // The raw owner pointer is only compared; this reference decides whether the call still
        // runs.
        if (!_invocations[i].ownerRef) {
            _invocations[i].cancelled = true;
            _dirty = true;
            continue;
        }
        // Flagged before the call, so IsInvoking no longer counts it and the call may schedule
        // itself again under the same name.
        _invocations[i].cancelled = true;
        _dirty = true;
        // Moved out because the call may grow _invocations, which would relocate the function
        // while it runs.
        std::function<void()> call = std::move(_invocations[i].call);
        call();
    }
    --_stepping;
    CompactWhenIdle();
}

bool RoutineScheduler::StepTracked(Routine::Handle aHandle) {
    // A counter, not a flag, since steps nest: a routine that starts another gets here again
    // before its own step has returned.
    ++_stepping;
    bool finished = Routine::Step(aHandle);
    --_stepping;
    return finished;
}

void RoutineScheduler::CompactWhenIdle() {
    if (_dirty && _stepping == 0) Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(_running, [](Running& r) {
        if (r.stopped) r.handle.destroy();
        return r.stopped;
    });
    std::erase_if(_invocations, [](const Invocation& inv) { return inv.cancelled; });
    _dirty = false;
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(_running.begin(), _running.end(), [](const Running& r) { return !r.stopped; }));
}

} // namespace Engine
