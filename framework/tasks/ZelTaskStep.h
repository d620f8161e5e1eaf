#pragma once
// What both step kinds share: the IgnoreCycle flag, the callback with the arguments stored for it,
// and a Release that cannot pull the callback out from under itself while it runs.
#include <cstddef>
#include <functional>
#include <tuple>
#include <utility>

#include "framework/tasks/ITask.h"

namespace Zelkit::Tasks {

// The callback type under the name that tells how many arguments it takes:
// ZelTask<>::TaskProcess0, ZelTask<int>::TaskProcess1, ..., ZelInstantTask<A, B, C, D, E>::TaskProcess5.
template <std::size_t TArity, class TProcess>
struct TaskProcessNames;
template <class TProcess>
struct TaskProcessNames<0, TProcess> { using TaskProcess0 = TProcess; };
template <class TProcess>
struct TaskProcessNames<1, TProcess> { using TaskProcess1 = TProcess; };
template <class TProcess>
struct TaskProcessNames<2, TProcess> { using TaskProcess2 = TProcess; };
template <class TProcess>
struct TaskProcessNames<3, TProcess> { using TaskProcess3 = TProcess; };
template <class TProcess>
struct TaskProcessNames<4, TProcess> { using TaskProcess4 = TProcess; };
template <class TProcess>
struct TaskProcessNames<5, TProcess> { using TaskProcess5 = TProcess; };

template <class TResult, class... TArgs>
class ZelTaskStep : public ITask, public TaskProcessNames<sizeof...(TArgs), std::function<TResult(const TArgs&...)>> {
public:
    // The stored arguments are passed by reference; a callback taking them by value gets copies.
    using TaskProcess = std::function<TResult(const TArgs&...)>;

    bool IgnoreCycle() const override { return _ignoreCycle; }
    void SetIgnoreCycle(bool aIgnoreCycle) override { _ignoreCycle = aIgnoreCycle; }
    bool HasProcess() const { return static_cast<bool>(_process); }

    // Drops the callback and sets every argument back to its default. Asked for by the callback
    // itself (a step that breaks or kills its own manager), it happens when the callback returns.
    void Release() override {
        if (_runDepth > 0) {
            _isReleaseAsked = true;
            return;
        }
        _process = nullptr;
        _arguments = std::tuple<TArgs...>();
    }

protected:
    explicit ZelTaskStep(bool aIgnoreCycle) : _ignoreCycle(aIgnoreCycle) {}

    void StoreProcess(TaskProcess aProcess) { _process = std::move(aProcess); }
    void StoreArguments(TArgs... aArgs) { _arguments = std::tuple<TArgs...>(std::move(aArgs)...); }

    // Calls the callback, which must be present, with the stored arguments in order.
    TResult Call() {
        RunScope scope(*this);
        return std::apply(_process, _arguments);
    }

private:
    class RunScope {
    public:
        explicit RunScope(ZelTaskStep& aStep) : _step(aStep) { ++_step._runDepth; }
        ~RunScope() {
            if (--_step._runDepth == 0 && _step._isReleaseAsked) {
                _step._isReleaseAsked = false;
                _step.Release();
            }
        }
        RunScope(const RunScope&) = delete;
        RunScope& operator=(const RunScope&) = delete;

    private:
        ZelTaskStep& _step;
    };

    TaskProcess _process;
    std::tuple<TArgs...> _arguments;
    bool _ignoreCycle;
    bool _isReleaseAsked = false;
    int _runDepth = 0;
};

} // namespace Zelkit::Tasks
