#pragma once
// What a task manager sees of one of its steps.
namespace Zelkit::Tasks {

class ITask {
public:
    ITask() = default;
    ITask(const ITask&) = delete;
    ITask& operator=(const ITask&) = delete;
    virtual ~ITask() = default;

    // A step that ignores the cycle is released when it finishes, even in a cycled manager.
    virtual bool IgnoreCycle() const = 0;
    virtual void SetIgnoreCycle(bool aIgnoreCycle) = 0;
    // Runs the step once; true when it is finished.
    virtual bool Execute() = 0;
    // Drops the callback and the stored arguments.
    virtual void Release() = 0;
};

} // namespace Zelkit::Tasks
