#pragma once
// A frame-driven step: its callback is called once per frame until it returns true.
// ZelTask<> takes no arguments; ZelTask<T1, ...> (up to five) stores its arguments with the callback.
#include <utility>

#include "framework/tasks/ZelTaskStep.h"

namespace Zelkit::Tasks {

template <class... TArgs>
class ZelTask final : public ZelTaskStep<bool, TArgs...> {
    using Step = ZelTaskStep<bool, TArgs...>;

public:
    using typename Step::TaskProcess;

    explicit ZelTask(bool aIgnoreCycle) : Step(aIgnoreCycle) {}

    ZelTask& SetProcess(TaskProcess aProcess) {
        this->StoreProcess(std::move(aProcess));
        return *this;
    }
    ZelTask& SetArguments(TArgs... aArgs)
        requires(sizeof...(TArgs) > 0)
    {
        this->StoreArguments(std::move(aArgs)...);
        return *this;
    }

    // The callback's result; a step without a callback (released) is finished.
    bool Execute() override { return !this->HasProcess() || this->Call(); }
};

} // namespace Zelkit::Tasks
