#pragma once
// Runs the world's routines and delayed invocations once a frame, in start order.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"

namespace Engine {

class Behaviour;
class Time;

class RoutineScheduler {
public:
    RoutineId Start(Behaviour& aOwner, Routine aRoutine);
    void Stop(RoutineId aId);
    void StopAll(const Behaviour& aOwner);
    void Invoke(Behaviour& aOwner, std::string aName, std::function<void()> aCall, float aSeconds);
    // A null name cancels every invocation of the owner.
    void CancelInvoke(const Behaviour& aOwner, const std::string* aName);
    bool IsInvoking(const Behaviour& aOwner, const std::string& aName) const;
    // Forgets everything the owner had: it is being destroyed.
    void Forget(const Behaviour& aOwner);

    // One pass: resumes routines whose wait is over, then fires due invocations. Decided inline
    // when there are none, as in most frames.
    void Run(const Time& aTime) {
        if (!_running.empty() || !_invocations.empty()) RunDue(aTime);
    }
    std::size_t RunningCount() const;

    ~RoutineScheduler();

private:
    struct Running {
        RoutineId id;
        const Behaviour* owner;
        Routine::Handle handle;
        bool stopped = false;  // its frame is destroyed at the next compaction, never while it runs
    };
    struct Invocation {
        const Behaviour* owner;
        ObjectRef<Behaviour> ownerRef;
        std::string name;
        std::function<void()> call;
        double dueTime;
        bool cancelled = false;
    };
    void RunDue(const Time& aTime);
    // Destroys finished and stopped frames, unless a routine is running right now.
    void CompactWhenIdle();
    void Compact();
    bool StepTracked(Routine::Handle aHandle);

    std::vector<Running> _running;
    std::vector<Invocation> _invocations;
    RoutineId _nextId = 1;
    bool _dirty = false;
    int _stepping = 0;
};

} // namespace Engine
