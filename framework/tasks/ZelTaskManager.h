#pragma once
// A queue of small frame-driven steps run one after another: a step whose callback is called once
// per frame until it returns true, an instant step done after one call, or a delay in scaled game
// time. A cycled manager moves each finished step to the back of its queue and repeats forever.
//
//   ZelTaskManager::Do(true)->Task(MoveHandDown).Task(MoveHandUp).Delay(0.5f);
//
// A step becomes current without being run, so every step, instant ones included, takes at least
// one frame, and the end of the queue is reported in the frame after the last step finished.
// Automatic managers are stepped by the shared "Task Manager Scenario", which keeps each one alive
// while it is started; such a manager must be owned by a std::shared_ptr (Do makes one). A manual
// manager is stepped by its owner's calls to Execute. Main thread only.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/core/Event.h"
#include "framework/logging/Z.h"
#include "framework/tasks/ITask.h"
#include "framework/tasks/UpdateMode.h"
#include "framework/tasks/ZelInstantTask.h"
#include "framework/tasks/ZelTask.h"
#include "framework/tasks/ZelTaskManagerScenario.h"

namespace Zelkit::Tasks {

class ZelTaskManager : public std::enable_shared_from_this<ZelTaskManager> {
public:
    using TaskManagerDelegate = std::function<void(ZelTaskManager&)>;
    using TaskManagerCompleteDelegate = std::function<void()>;

    explicit ZelTaskManager(bool aIsCycled = false) : _isCycled(aIsCycled) {}
    ZelTaskManager(const ZelTaskManager&) = delete;
    ZelTaskManager& operator=(const ZelTaskManager&) = delete;

    static std::shared_ptr<ZelTaskManager> Do(bool aIsCycled = false);

    // The shared scenario; the first read adds it to ZelEngine at priority -1.
    static const std::shared_ptr<ZelTaskManagerScenario>& Scenario();

    // Raised each time the manager runs out of steps.
    Event<ZelTaskManager&> EventFinished;

    bool IsCycled() const { return _isCycled; }
    void SetIsCycled(bool aIsCycled) { _isCycled = aIsCycled; }
    // While paused, neither steps nor delays advance.
    bool IsPaused() const { return _isPaused; }
    void SetIsPaused(bool aIsPaused) { _isPaused = aIsPaused; }
    // Set by Start, cleared by Stop, Kill and running out of steps.
    bool IsStarted() const { return _isStarted; }
    // Steps waiting in the queue; the current step is not counted.
    int TaskCount() const { return static_cast<int>(_queue.size()); }

    ZelTaskManager& SetUpdateMode(UpdateMode aUpdateMode);

    // Adding a step appends it to the queue (the urgent forms put it in front, so urgent steps
    // added in a row run in reverse order, all before the steps already waiting, and never
    // interrupt the current step), then calls Start. A missing callback is refused with an
    // assertion and nothing changes.
    ZelTaskManager& Task(ZelTask<>::TaskProcess0 aProcess, bool aIgnoreCycle = false) {
        return AddStep<ZelTask<>>(false, std::move(aProcess), aIgnoreCycle);
    }
    ZelTaskManager& UrgentTask(ZelTask<>::TaskProcess0 aProcess, bool aIgnoreCycle = false) {
        return AddStep<ZelTask<>>(true, std::move(aProcess), aIgnoreCycle);
    }
    ZelTaskManager& InstantTask(ZelInstantTask<>::TaskProcess0 aProcess, bool aIgnoreCycle = false) {
        return AddStep<ZelInstantTask<>>(false, std::move(aProcess), aIgnoreCycle);
    }
    ZelTaskManager& UrgentInstantTask(ZelInstantTask<>::TaskProcess0 aProcess, bool aIgnoreCycle = false) {
        return AddStep<ZelInstantTask<>>(true, std::move(aProcess), aIgnoreCycle);
    }
    // A delay of aTime seconds of scaled game time; 0 or less finishes at its first step.
    ZelTaskManager& Delay(float aTime, bool aIgnoreCycle = false);
    ZelTaskManager& UrgentDelay(float aTime, bool aIgnoreCycle = false);

    // Steps with one to five arguments, stored with the callback and passed to it on every call.
    template <class T1>
    ZelTaskManager& Task(typename ZelTask<T1>::TaskProcess aProcess, T1 aArg1, bool aIgnoreCycle = false) {
        return AddStep<ZelTask<T1>>(false, std::move(aProcess), aIgnoreCycle, std::move(aArg1));
    }
    template <class T1, class T2>
    ZelTaskManager& Task(typename ZelTask<T1, T2>::TaskProcess aProcess, T1 aArg1, T2 aArg2, bool aIgnoreCycle = false) {
        return AddStep<ZelTask<T1, T2>>(false, std::move(aProcess), aIgnoreCycle, std::move(aArg1), std::move(aArg2));
    }
    template <class T1, class T2, class T3>
    ZelTaskManager& Task(typename ZelTask<T1, T2, T3>::TaskProcess aProcess, T1 aArg1, T2 aArg2, T3 aArg3,
                         bool aIgnoreCycle = false) {
        return AddStep<ZelTask<T1, T2, T3>>(false, std::move(aProcess), aIgnoreCycle, std::move(aArg1), std::move(aArg2),
                                            std::move(aArg3));
    }
    template <class T1, class T2, class T3, class T4>
    ZelTaskManager& Task(typename ZelTask<T1, T2, T3, T4>::TaskProcess aProcess, T1 aArg1, T2 aArg2, T3 aArg3, T4 aArg4,
                         bool aIgnoreCycle = false) {
        return AddStep<ZelTask<T1, T2, T3, T4>>(false, std::move(aProcess), aIgnoreCycle, std::move(aArg1),
                                                std::move(aArg2), std::move(aArg3), std::move(aArg4));
    }
    template <class T1, class T2, class T3, class T4, class T5>
    ZelTaskManager& Task(typename ZelTask<T1, T2, T3, T4, T5>::TaskProcess aProcess, T1 aArg1, T2 aArg2, T3 aArg3,
                         T4 aArg4, T5 aArg5, bool aIgnoreCycle = false) {
        return AddStep<ZelTask<T1, T2, T3, T4, T5>>(false, std::move(aProcess), aIgnoreCycle, std::move(aArg1),
                                                    std::move(aArg2), std::move(aArg3), std::move(aArg4),
                                                    std::move(aArg5));
    }

    template <class T1>
    ZelTaskManager& UrgentTask(typename ZelTask<T1>::TaskProcess aProcess, T1 aArg1, bool aIgnoreCycle = false) {
        return AddStep<ZelTask<T1>>(true, std::move(aProcess), aIgnoreCycle, std::move(aArg1));
    }
    template <class T1, class T2>
    ZelTaskManager& UrgentTask(typename ZelTask<T1, T2>::TaskProcess aProcess, T1 aArg1, T2 aArg2,
                               bool aIgnoreCycle = false) {
        return AddStep<ZelTask<T1, T2>>(true, std::move(aProcess), aIgnoreCycle, std::move(aArg1), std::move(aArg2));
    }
    template <class T1, class T2, class T3>
    ZelTaskManager& UrgentTask(typename ZelTask<T1, T2, T3>::TaskProcess aProcess, T1 aArg1, T2 aArg2, T3 aArg3,
                               bool aIgnoreCycle = false) {
        return AddStep<ZelTask<T1, T2, T3>>(true, std::move(aProcess), aIgnoreCycle, std::move(aArg1), std::move(aArg2),
                                            std::move(aArg3));
    }
    template <class T1, class T2, class T3, class T4>
    ZelTaskManager& UrgentTask(typename ZelTask<T1, T2, T3, T4>::TaskProcess aProcess, T1 aArg1, T2 aArg2, T3 aArg3,
                               T4 aArg4, bool aIgnoreCycle = false) {
        return AddStep<ZelTask<T1, T2, T3, T4>>(true, std::move(aProcess), aIgnoreCycle, std::move(aArg1),
                                                std::move(aArg2), std::move(aArg3), std::move(aArg4));
    }
    template <class T1, class T2, class T3, class T4, class T5>
    ZelTaskManager& UrgentTask(typename ZelTask<T1, T2, T3, T4, T5>::TaskProcess aProcess, T1 aArg1, T2 aArg2,
                               T3 aArg3, T4 aArg4, T5 aArg5, bool aIgnoreCycle = false) {
        return AddStep<ZelTask<T1, T2, T3, T4, T5>>(true, std::move(aProcess), aIgnoreCycle, std::move(aArg1),
                                                    std::move(aArg2), std::move(aArg3), std::move(aArg4),
                                                    std::move(aArg5));
    }

    template <class T1>
    ZelTaskManager& InstantTask(typename ZelInstantTask<T1>::TaskProcess aProcess, T1 aArg1, bool aIgnoreCycle = false) {
        return AddStep<ZelInstantTask<T1>>(false, std::move(aProcess), aIgnoreCycle, std::move(aArg1));
    }
    template <class T1, class T2>
    ZelTaskManager& InstantTask(typename ZelInstantTask<T1, T2>::TaskProcess aProcess, T1 aArg1, T2 aArg2,
                                bool aIgnoreCycle = false) {
        return AddStep<ZelInstantTask<T1, T2>>(false, std::move(aProcess), aIgnoreCycle, std::move(aArg1),
                                               std::move(aArg2));
    }
    template <class T1, class T2, class T3>
    ZelTaskManager& InstantTask(typename ZelInstantTask<T1, T2, T3>::TaskProcess aProcess, T1 aArg1, T2 aArg2,
                                T3 aArg3, bool aIgnoreCycle = false) {
        return AddStep<ZelInstantTask<T1, T2, T3>>(false, std::move(aProcess), aIgnoreCycle, std::move(aArg1),
                                                   std::move(aArg2), std::move(aArg3));
    }
    template <class T1, class T2, class T3, class T4>
    ZelTaskManager& InstantTask(typename ZelInstantTask<T1, T2, T3, T4>::TaskProcess aProcess, T1 aArg1, T2 aArg2,
                                T3 aArg3, T4 aArg4, bool aIgnoreCycle = false) {
        return AddStep<ZelInstantTask<T1, T2, T3, T4>>(false, std::move(aProcess), aIgnoreCycle, std::move(aArg1),
                                                       std::move(aArg2), std::move(aArg3), std::move(aArg4));
    }
    template <class T1, class T2, class T3, class T4, class T5>
    ZelTaskManager& InstantTask(typename ZelInstantTask<T1, T2, T3, T4, T5>::TaskProcess aProcess, T1 aArg1, T2 aArg2,
                                T3 aArg3, T4 aArg4, T5 aArg5, bool aIgnoreCycle = false) {
        return AddStep<ZelInstantTask<T1, T2, T3, T4, T5>>(false, std::move(aProcess), aIgnoreCycle, std::move(aArg1),
                                                           std::move(aArg2), std::move(aArg3), std::move(aArg4),
                                                           std::move(aArg5));
    }

    template <class T1>
    ZelTaskManager& UrgentInstantTask(typename ZelInstantTask<T1>::TaskProcess aProcess, T1 aArg1,
                                      bool aIgnoreCycle = false) {
        return AddStep<ZelInstantTask<T1>>(true, std::move(aProcess), aIgnoreCycle, std::move(aArg1));
    }
    template <class T1, class T2>
    ZelTaskManager& UrgentInstantTask(typename ZelInstantTask<T1, T2>::TaskProcess aProcess, T1 aArg1, T2 aArg2,
                                      bool aIgnoreCycle = false) {
        return AddStep<ZelInstantTask<T1, T2>>(true, std::move(aProcess), aIgnoreCycle, std::move(aArg1),
                                               std::move(aArg2));
    }
    template <class T1, class T2, class T3>
    ZelTaskManager& UrgentInstantTask(typename ZelInstantTask<T1, T2, T3>::TaskProcess aProcess, T1 aArg1, T2 aArg2,
                                      T3 aArg3, bool aIgnoreCycle = false) {
        return AddStep<ZelInstantTask<T1, T2, T3>>(true, std::move(aProcess), aIgnoreCycle, std::move(aArg1),
                                                   std::move(aArg2), std::move(aArg3));
    }
    template <class T1, class T2, class T3, class T4>
    ZelTaskManager& UrgentInstantTask(typename ZelInstantTask<T1, T2, T3, T4>::TaskProcess aProcess, T1 aArg1,
                                      T2 aArg2, T3 aArg3, T4 aArg4, bool aIgnoreCycle = false) {
        return AddStep<ZelInstantTask<T1, T2, T3, T4>>(true, std::move(aProcess), aIgnoreCycle, std::move(aArg1),
                                                       std::move(aArg2), std::move(aArg3), std::move(aArg4));
    }
    template <class T1, class T2, class T3, class T4, class T5>
    ZelTaskManager& UrgentInstantTask(typename ZelInstantTask<T1, T2, T3, T4, T5>::TaskProcess aProcess, T1 aArg1,
                                      T2 aArg2, T3 aArg3, T4 aArg4, T5 aArg5, bool aIgnoreCycle = false) {
        return AddStep<ZelInstantTask<T1, T2, T3, T4, T5>>(true, std::move(aProcess), aIgnoreCycle, std::move(aArg1),
                                                           std::move(aArg2), std::move(aArg3), std::move(aArg4),
                                                           std::move(aArg5));
    }

    // Replaces the one-shot completion callback: it runs once, after EventFinished, and is then
    // cleared (a new one installed from inside it is cleared with it).
    ZelTaskManager& OnComplete(TaskManagerCompleteDelegate aCallback);

    // From idle: joins the shared scenario (automatic managers), handles a step left current by
    // Stop or Kill as finished, makes the front of the queue current and runs. Started: nothing.
    void Start();
    // Leaves the shared scenario; the current step and the queue stay as they are.
    void Stop();
    // Stop, then releases and drops every waiting step; the current step stays.
    void Kill();
    // Moves on from the current step as if it had finished; without one, nothing.
    void Break();
    // Retires the current step (released, or in a cycled manager unless aIgnoreCycle, moved to
    // the back of the queue) and makes the front of the queue current. The manager calls it itself.
    void NextTask(bool aIgnoreCycle = false);
    // One step of the manager: runs the current step once, or, with none left, finishes (Stop,
    // EventFinished, the completion callback). Nothing while idle or paused.
    void Execute();
    // The callback of delay steps: true once aTime seconds of scaled frame time have built up.
    // Time built up by a delay that is skipped, stopped or killed counts toward the next delay.
    bool DelayProcess(float aTime);

private:
    template <class TStep, class... TArgs>
    ZelTaskManager& AddStep(bool aUrgent, typename TStep::TaskProcess aProcess, bool aIgnoreCycle, TArgs... aArgs) {
        if (!aProcess) {
            Core::Z::Assert(true, "A task step needs a callback; it was not added.", "ZelTaskManager");
            return *this;
        }
        auto step = std::make_shared<TStep>(aIgnoreCycle);
        step->SetProcess(std::move(aProcess));
        if constexpr (sizeof...(TArgs) > 0) step->SetArguments(std::move(aArgs)...);
        Enqueue(std::move(step), aUrgent);
        return *this;
    }
    ZelTaskManager& AddDelay(bool aUrgent, float aTime, bool aIgnoreCycle);
    void Enqueue(std::shared_ptr<ITask> aTask, bool aUrgent);
    void Finish();
    bool JoinScenario();
    void LeaveScenario();

    TaskManagerCompleteDelegate _completeDelegate;
    std::vector<std::shared_ptr<ITask>> _queue;
    std::shared_ptr<ITask> _currentTask;
    float _delay = 0.0f;
    UpdateMode _updateMode = UpdateMode::Auto;
    bool _isCycled;
    bool _isPaused = false;
    bool _isStarted = false;

    static inline bool _isScenarioCreated = false;
    static inline std::shared_ptr<ZelTaskManagerScenario> _scenario;
};

} // namespace Zelkit::Tasks
