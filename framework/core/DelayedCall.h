#pragma once
// A callback run once, after a delay in scaled game time, by the delayed-call scenario.
// DelayedCall<> takes no arguments; DelayedCall<T1, ...> stores its arguments with the callback.
// The callback is kept inside the call (never on the heap).
#include <memory>
#include <tuple>
#include <utility>

#include "engine/core/InlineFunction.h"

namespace Zelkit::Core {

template <class... TArgs>
class DelayedCall;

template <>
class DelayedCall<> : public std::enable_shared_from_this<DelayedCall<>> {
public:
    using Process = Engine::InlineFunction<void()>;

    DelayedCall() = default;
    DelayedCall(const DelayedCall&) = delete;
    DelayedCall& operator=(const DelayedCall&) = delete;
    virtual ~DelayedCall() = default;

    // Seconds still to wait.
    float delay = 0.0f;

    // Counts the delay down; once it has run out, runs the callback, drops it and returns true.
    virtual bool Update(float aDeltaTime) {
        delay -= aDeltaTime;
        if (delay > 0.0f) return false;
        Fire();
        return true;
    }

    DelayedCall& SetProcess(Process aProcess) {
        _process = std::move(aProcess);
        return *this;
    }
    virtual bool HasProcess() const { return static_cast<bool>(_process); }

    // Unschedules the call (during a pass of the calls, at the end of that pass).
    void Kill();

protected:
    // Runs the callback once and drops it. It is moved out first, so the callback may replace it.
    virtual void Fire() {
        Process process = std::move(_process);
        _process = nullptr;
        if (process) process();
    }

private:
    Process _process;
};

template <class... TArgs>
class DelayedCall : public DelayedCall<> {
public:
    using Process = Engine::InlineFunction<void(TArgs...)>;

    DelayedCall& SetProcess(Process aProcess) {
        _process = std::move(aProcess);
        return *this;
    }
    // Spelled as the framework has always published it.
    DelayedCall& SetArgumens(TArgs... aArgs) {
        _arguments = std::tuple<TArgs...>(std::move(aArgs)...);
        return *this;
    }
    bool HasProcess() const override { return static_cast<bool>(_process); }

protected:
    void Fire() override {
        Process process = std::move(_process);
        _process = nullptr;
        if (process) std::apply(process, _arguments);
    }

private:
    Process _process;
    std::tuple<TArgs...> _arguments;
};

} // namespace Zelkit::Core
