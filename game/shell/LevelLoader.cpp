/*
 * Runs one scene load or unload at a time as a coroutine spread over frames. A request first
 * claims the busy name through Begin, then starts a routine that polls the shared operation,
 * passes its progress on and releases the name before it announces the finish. Replacing a scene
 * chains the two routines: the end of the unload triggers a handler that starts the load. The
 * one-shot callbacks must be set before the request they belong to.
 */
#include "game/shell/LevelLoader.h"

#include "engine/math/Mathf.h"
#include "framework/logging/Z.h"

namespace Velqor {

using Zelkit::Core::Z;

namespace {
constexpr const char* kSender = "LevelLoader";
}

LevelLoader& LevelLoader::UnloadCurrentAndLoad(const std::string& aSceneName) {
    if (!_hasScene) return LoadScene(aSceneName);  // nothing to unload first
    // Claimed before _nextScene is written, so a refused request can't change the target of a
    // replacement already under way.
    if (!Begin(_currentScene, "unload")) return *this;
    _nextScene = aSceneName;
    // The subscription lasts for this one unload. It is removed by the handler, or by the routine
    // when the scene isn't there; if it stayed, a later plain unload would load _nextScene again.
    EventFinishUnloading.Add(this, &LevelLoader::UnloadedHandler);
    StartRoutine(UnloadingRoutine(_currentScene));
    return *this;
}

LevelLoader& LevelLoader::LoadScene(const std::string& aSceneName) {
    if (Begin(aSceneName, "load")) StartRoutine(LoadingRoutine(aSceneName));
    return *this;
}

LevelLoader& LevelLoader::UnloadScene(const std::string& aSceneName) {
    if (Begin(aSceneName, "unload")) StartRoutine(UnloadingRoutine(aSceneName));
    return *this;
}

LevelLoader& LevelLoader::OnBeginLoading(LevelLoaderCallback aCallback) {
    _beginLoadingCallback = std::move(aCallback);
    return *this;
}

LevelLoader& LevelLoader::OnFinishLoading(LevelLoaderCallback aCallback) {
    _finishLoadingCallback = std::move(aCallback);
    return *this;
}

LevelLoader& LevelLoader::OnBeginUnloading(LevelLoaderCallback aCallback) {
    _beginUnloadingCallback = std::move(aCallback);
    return *this;
}

LevelLoader& LevelLoader::OnFinishUnloading(LevelLoaderCallback aCallback) {
    _finishUnloadingCallback = std::move(aCallback);
    return *this;
}

LevelLoader& LevelLoader::AddToHistory(const std::string& aSceneName) {
    scenesHistory.push_back(aSceneName);
    // The oldest name is at the front: adding an eleventh drops the first and keeps ten.
    if (scenesHistory.size() > kHistorySize) scenesHistory.erase(scenesHistory.begin());
    return *this;
}

// Runs inside the finish event of the unload. The routine has cleared the busy name by then, which
// is what lets LoadScene pass Begin.
void LevelLoader::UnloadedHandler(const std::string&, float) {
    EventFinishUnloading.Remove(this, &LevelLoader::UnloadedHandler);
    LoadScene(_nextScene);
}

bool LevelLoader::Begin(const std::string& aSceneName, const char* aWhat) {
    // An empty _busyScene means idle, so every path that ends an operation has to clear it, or all
    // later requests are refused.
    if (!_busyScene.empty()) {
        Z::Warning("Can't " + std::string(aWhat) + " `" + aSceneName + "` scene while `" + _busyScene +
                       "` scene is still in progress.",
                   kSender, this);
        return false;
    }
    _busyScene = aSceneName;
    return true;
}

void LevelLoader::RunOnce(LevelLoaderCallback& aCallback) {
    // The callback is moved out and its slot emptied before the call, so a callback may set a new
    // one for the next operation without having it wiped on return.
    LevelLoaderCallback callback = std::move(aCallback);
    aCallback = nullptr;
    if (callback) callback();
}

void LevelLoader::TrackProgress(const std::string& aSceneName, Zelkit::Event<const std::string&, float>& aEvent) {
    float progress = _operation->Progress();
    // Only a changed value is announced. Going from 0 to 0.4 sends an event, and a next frame
    // still at 0.4 sends none.
    if (!Engine::Mathf::Approximately(progress, _progress)) {
        _progress = progress;
        aEvent.Invoke(aSceneName, progress);
    }
    if (progress >= 0.9f) _operation->SetAllowSceneActivation(true);
}

// The name is taken by value because the coroutine outlives the call that started it, and a
// reference to the caller's string could dangle after the first suspension.
Engine::Routine LevelLoader::LoadingRoutine(std::string aSceneName) {
    Z::Verbose("Start loading `" + aSceneName + "` scene.", kSender, this);
    _stopwatch.Restart();
    _progress = 0.0f;
    RunOnce(_beginLoadingCallback);
    EventBeginLoading.Invoke(aSceneName, _progress);

    Engine::SceneManager* scenes = Engine::SceneManager::Current();
    if (scenes) {
        scenes->SetBackgroundLoadingPriority(loadThreadPriority);
        _operation = scenes->LoadSceneAsync(aSceneName);
        // Activation is held back at first; TrackProgress allows it once progress reaches 0.9.
        _operation->SetAllowSceneActivation(false);
    }
    if (!scenes || _operation->Failed()) {
        // No false success: no finish event, no callback; the scene manager said what was wrong.
        Z::Error("Scene `" + aSceneName + "` can't be loaded.", kSender, this);
        _operation.reset();
        _busyScene.clear();
        co_return;
    }
    while (!_operation->IsDone()) {
        TrackProgress(aSceneName, EventProcessLoading);
        co_await Engine::NextFrame{};
    }
    if (_operation->Failed()) {
        Z::Error("Scene `" + aSceneName + "` can't be loaded.", kSender, this);
        _operation.reset();
        _busyScene.clear();
        co_return;
    }
    // The loader stays busy during this delay and the new scene isn't current yet, so listeners
    // can't start another operation in between.
    co_await Engine::WaitForSeconds{delayAfterSceneLoading};

    _progress = 1.0f;
    EventProcessLoading.Invoke(aSceneName, 1.0f);
    // The current scene and the history are updated before the finish event and callback, since
    // LevelManager reads CurrentScene from that callback.
    _hasScene = true;
    _currentScene = aSceneName;
    AddToHistory(aSceneName);
    _stopwatch.Stop();
    Z::Verbose(Z::Format("Scene `{0}` loaded in {1} ms.", aSceneName, _stopwatch.ElapsedMilliseconds()), kSender, this);
    _operation.reset();
    // Released before the event, so that a listener can request the next operation straight away.
    _busyScene.clear();
    EventFinishLoading.Invoke(_currentScene, _progress);
    RunOnce(_finishLoadingCallback);
}

Engine::Routine LevelLoader::UnloadingRoutine(std::string aSceneName) {
    Z::Verbose("Start unloading `" + aSceneName + "` scene.", kSender, this);
    _stopwatch.Restart();
    // The scene is looked up only after this pause, so the check reflects what is loaded at that
    // moment.
    co_await Engine::WaitForSeconds{0.1f};

    Engine::SceneManager* scenes = Engine::SceneManager::Current();
    if (!scenes || !scenes->GetSceneByName(aSceneName)) {
        // Checked before anything acts: a scene that is not there runs no leaving step, and the
        // callbacks meant for this unload are dropped rather than left for a later one.
        Z::Error("Scene `" + aSceneName + "` can't be unloaded: it is not loaded.", kSender, this);
        _beginUnloadingCallback = nullptr;
        _finishUnloadingCallback = nullptr;
        EventFinishUnloading.Remove(this, &LevelLoader::UnloadedHandler);
        _busyScene.clear();
        co_return;
    }

    _progress = 0.0f;
    // The callback and the event run before the unload is requested, while the scene's objects can
    // still be reached.
    RunOnce(_beginUnloadingCallback);
    EventBeginUnloading.Invoke(aSceneName, _progress);

    scenes->SetBackgroundLoadingPriority(loadThreadPriority);
    _operation = scenes->UnloadSceneAsync(aSceneName);
    _operation->SetAllowSceneActivation(false);
    while (!_operation->IsDone()) {
        TrackProgress(aSceneName, EventProcessUnloading);
        co_await Engine::NextFrame{};
    }

    _progress = 1.0f;
    EventProcessUnloading.Invoke(aSceneName, 1.0f);
    _hasScene = false;
    _currentScene.clear();
    _stopwatch.Stop();
    Z::Verbose(Z::Format("Scene `{0}` unloaded in {1}ms.", aSceneName, _stopwatch.ElapsedMilliseconds()), kSender, this);
    _operation.reset();
    _busyScene.clear();
    // Listeners receive the last name in the history, or an empty string when there is none, and
    // not the name passed to this routine.
    EventFinishUnloading.Invoke(scenesHistory.empty() ? std::string() : scenesHistory.back(), _progress);
    RunOnce(_finishUnloadingCallback);
}

} // namespace Velqor
