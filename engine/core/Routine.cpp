/*
 * Suspends and resumes coroutines according to what they wait for. Each co_await reaches an
 * await_transform overload, which records the wait in the promise; Step later checks that record
 * against the current world's clocks and resumes the coroutine once it is met. An awaited routine
 * belongs to the waiting promise and is stepped through it, so a nested chain advances from its
 * outermost handle.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Engine {

// Rethrows the current exception to learn its type. After logging, the coroutine reaches its final
// suspension, so Step reports it as finished.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    // Remembered so that another Step within this frame does not resume the routine.
    waitFrame = Time::Current().FrameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds aWait) {
    wait = WaitKind::ScaledTime;
    // The deadline is in scaled time: at 2.0 s a wait of 0.5 s ends at 2.5 s. A zero or negative
    // wait still lasts until the next frame.
    waitUntilTime = Time::Current().TimeSinceStart() + aWait.seconds;
    waitFrame = Time::Current().FrameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime aWait) {
    wait = WaitKind::RealTime;
    waitUntilTime = Time::Current().RealtimeSinceStart() + aWait.seconds;
    waitFrame = Time::Current().FrameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil aWait) {
    wait = WaitKind::Condition;
    condition = std::move(aWait.condition);
    waitFrame = Time::Current().FrameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine aChild) {
    wait = WaitKind::Child;
    // Takes the frame over from aChild, whose destructor would otherwise destroy it.
    child = aChild.Release();
    // The child's first step runs at once, as a started routine's does.
    if (child && Step(child)) {
        // A child that finishes in its first step is freed here, and the parent goes on in the
        // next frame.
        child.destroy();
        child = {};
        wait = WaitKind::NextFrame;
        waitFrame = Time::Current().FrameCount();
    }
    return {};
}

Routine::promise_type::~promise_type() {
    if (child) child.destroy();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_handle) _handle.destroy();
        _handle = std::exchange(o._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

bool Routine::Step(Handle aHandle) {
    promise_type& p = aHandle.promise();
    const Time& time = Time::Current();
    switch (p.wait) {
    case WaitKind::None:
        break;
    case WaitKind::NextFrame:
        if (time.FrameCount() <= p.waitFrame) return false;
        break;
    case WaitKind::ScaledTime:
        // The tolerance accepts a clock that rounding left just short of the deadline.
        if (time.FrameCount() <= p.waitFrame || time.TimeSinceStart() + 1e-9 < p.waitUntilTime) return false;
        break;
    case WaitKind::RealTime:
        if (time.FrameCount() <= p.waitFrame || time.RealtimeSinceStart() + 1e-9 < p.waitUntilTime) return false;
        break;
    case WaitKind::Condition:
        if (time.FrameCount() <= p.waitFrame || !p.condition()) return false;
        break;
    case WaitKind::Child:
        // A child that finishes here lets the parent resume within the same Step.
        if (p.child && !Step(p.child)) return false;
        if (p.child) {
            p.child.destroy();
            p.child = {};
        }
        break;
    }
    // Cleared before resuming, because the next co_await inside resume fills these fields again.
    p.wait = WaitKind::None;
    p.condition = nullptr;
    aHandle.resume();
    return aHandle.done();
}

} // namespace Engine
