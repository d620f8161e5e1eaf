#pragma once
// A step that is finished after one call of its callback.
// ZelInstantTask<> takes no arguments; ZelInstantTask<T1, ...> (up to five) stores its arguments.
#include <utility>

#include "framework/tasks/ZelTaskStep.h"

namespace Zelkit::Tasks {

template <class... TArgs>
class ZelInstantTask final : public ZelTaskStep<void, TArgs...> {
    using Step = ZelTaskStep<void, TArgs...>;

public:
    using typename Step::TaskProcess;

    explicit ZelInstantTask(bool aIgnoreCycle) : Step(aIgnoreCycle) {}

    ZelInstantTask& SetProcess(TaskProcess aProcess) {
        this->StoreProcess(std::move(aProcess));
        return *this;
    }
    ZelInstantTask& SetArguments(TArgs... aArgs)
        requires(sizeof...(TArgs) > 0)
    {
        this->StoreArguments(std::move(aArgs)...);
        return *this;
    }

    bool Execute() override {
        if (this->HasProcess()) this->Call();
        return true;
    }
};

} // namespace Zelkit::Tasks
