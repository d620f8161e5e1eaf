#include "framework/tasks/ZelTaskManager.h"

#include "engine/core/Time.h"
#include "framework/core/ZelEngine.h"
#include "framework/utils/ListExtension.h"

namespace Zelkit::Tasks {

std::shared_ptr<ZelTaskManager> ZelTaskManager::Do(bool aIsCycled) { return std::make_shared<ZelTaskManager>(aIsCycled); }

const std::shared_ptr<ZelTaskManagerScenario>& ZelTaskManager::Scenario() {
    if (!_isScenarioCreated) {
        _scenario = Core::ZelEngine::Add<ZelTaskManagerScenario>(-1);
        _isScenarioCreated = true;
    }
    return _scenario;
}

ZelTaskManager& ZelTaskManager::SetUpdateMode(UpdateMode aUpdateMode) {
    if (aUpdateMode == _updateMode) return *this;
    const bool isStarted = _isStarted;
    if (isStarted && aUpdateMode == UpdateMode::Auto && !JoinScenario()) return *this;
    _updateMode = aUpdateMode;
    if (isStarted && aUpdateMode == UpdateMode::Manual) LeaveScenario();
    return *this;
}

ZelTaskManager& ZelTaskManager::Delay(float aTime, bool aIgnoreCycle) { return AddDelay(false, aTime, aIgnoreCycle); }

ZelTaskManager& ZelTaskManager::UrgentDelay(float aTime, bool aIgnoreCycle) { return AddDelay(true, aTime, aIgnoreCycle); }

ZelTaskManager& ZelTaskManager::AddDelay(bool aUrgent, float aTime, bool aIgnoreCycle) {
    // The step belongs to this manager and dies with it, so it may hold the manager by pointer.
    return AddStep<ZelTask<float>>(aUrgent, [this](const float& aDelayTime) { return DelayProcess(aDelayTime); },
                                   aIgnoreCycle, aTime);
}

void ZelTaskManager::Enqueue(std::shared_ptr<ITask> aTask, bool aUrgent) {
    if (aUrgent) _queue.insert(_queue.begin(), std::move(aTask));
    else _queue.push_back(std::move(aTask));
    Start();
}

ZelTaskManager& ZelTaskManager::OnComplete(TaskManagerCompleteDelegate aCallback) {
    _completeDelegate = std::move(aCallback);
    return *this;
}

void ZelTaskManager::Start() {
    if (_isStarted) return;
    if (_updateMode == UpdateMode::Auto && !JoinScenario()) return;
    NextTask(false);
    _isPaused = false;
    _isStarted = true;
}

void ZelTaskManager::Stop() {
    if (!_isStarted) return;
    _isStarted = false;
    // Last: leaving the scenario may let go of the last hold on this manager.
    if (_updateMode == UpdateMode::Auto) LeaveScenario();
}

void ZelTaskManager::Kill() {
    std::shared_ptr<ZelTaskManager> self = weak_from_this().lock();  // Stop may drop the scenario's hold
    Stop();
    // Taken out first: releasing a step drops its callback, whose captures may reach this manager.
    std::vector<std::shared_ptr<ITask>> dropped = std::exchange(_queue, {});
    for (const std::shared_ptr<ITask>& task : dropped) task->Release();
}

void ZelTaskManager::Break() {
    if (_currentTask) NextTask(_currentTask->IgnoreCycle());
}

void ZelTaskManager::NextTask(bool aIgnoreCycle) {
    if (_currentTask) {
        if (!_isCycled || aIgnoreCycle) _currentTask->Release();
        else _queue.push_back(std::move(_currentTask));
    }
    _currentTask = Extensions::ListExtension::PopFirst(_queue);
}

void ZelTaskManager::Execute() {
    if (!_isStarted || _isPaused) return;
    if (!_currentTask) {
        Finish();
        return;
    }
    // Held for the call: the step's callback may retire it (Break, or Stop and Start). Its result
    // moves the manager on only from that same step.
    std::shared_ptr<ITask> task = _currentTask;
    if (task->Execute() && task == _currentTask) NextTask(task->IgnoreCycle());
}

void ZelTaskManager::Finish() {
    std::shared_ptr<ZelTaskManager> self = weak_from_this().lock();  // Stop may drop the scenario's hold
    Stop();
    EventFinished.Invoke(*this);
    // Moved out for the call, so that replacing it from inside cannot destroy it while it runs.
    TaskManagerCompleteDelegate complete = std::move(_completeDelegate);
    _completeDelegate = nullptr;
    if (complete) complete();
    _completeDelegate = nullptr;
}

bool ZelTaskManager::DelayProcess(float aTime) {
    const float elapsed = _delay + Engine::Time::Current().DeltaTime();
    if (elapsed >= aTime) {
        _delay = 0.0f;
        return true;
    }
    _delay = elapsed;
    return false;
}

bool ZelTaskManager::JoinScenario() {
    std::shared_ptr<ZelTaskManager> self = weak_from_this().lock();
    if (!self) {
        Core::Z::Assert(true, "An automatic task manager must be owned by a std::shared_ptr (made with Do); it was not started.",
                        "ZelTaskManager");
        return false;
    }
    Scenario()->Add(std::move(self));
    return true;
}

void ZelTaskManager::LeaveScenario() { Scenario()->Remove(*this); }

} // namespace Zelkit::Tasks
