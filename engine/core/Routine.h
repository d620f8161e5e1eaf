#pragma once
// Routines: coroutines that a behaviour runs across frames. Starting one runs its first step at once;
// each `co_await` waits for the next frame, some scaled or real seconds, a condition or another routine.
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace Engine {

struct NextFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, NextFrame, ScaledTime, RealTime, Condition, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double waitUntilTime = 0.0;
        long long waitFrame = 0;
        std::function<bool()> condition;
        Handle child;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitForSeconds aWait);
        std::suspend_always await_transform(WaitForSecondsRealtime aWait);
        std::suspend_always await_transform(WaitUntil aWait);
        std::suspend_always await_transform(Routine aChild);
        ~promise_type();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(_handle); }
    Handle Release() { return std::exchange(_handle, {}); }

    // Advances the routine if what it waits for has come; returns true once it has finished.
    // Used by the scheduler; also by tests that drive a routine by hand.
    static bool Step(Handle aHandle);

private:
    explicit Routine(Handle aHandle) : _handle(aHandle) {}
    Handle _handle;
};

// Id of a running routine, for stopping one.
using RoutineId = long long;

} // namespace Engine
