#pragma once
// Loads and unloads level scenes additively over several frames, with progress events, one-shot
// callbacks and a short history of the scenes it loaded. One operation at a time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/Event.h"

namespace Engine {
template <>
struct EnumNames<ThreadPriority> {
    static constexpr std::array<std::pair<ThreadPriority, std::string_view>, 4> entries{
        {{ThreadPriority::Low, "Low"}, {ThreadPriority::BelowNormal, "BelowNormal"}, {ThreadPriority::Normal, "Normal"}, {ThreadPriority::High, "High"}}};
};
} // namespace Engine

namespace Velqor {

class LevelLoader : public Engine::Behaviour {
public:
    // The handler type of the progress events below.
    using LevelLoaderDelegate = std::function<void(const std::string& aSceneName, float aProgress)>;
    using LevelLoaderCallback = std::function<void()>;

    Zelkit::Event<const std::string&, float> EventBeginLoading;
    Zelkit::Event<const std::string&, float> EventProcessLoading;
    Zelkit::Event<const std::string&, float> EventFinishLoading;
    Zelkit::Event<const std::string&, float> EventBeginUnloading;
    Zelkit::Event<const std::string&, float> EventProcessUnloading;
    Zelkit::Event<const std::string&, float> EventFinishUnloading;

    Engine::ThreadPriority loadThreadPriority = Engine::ThreadPriority::BelowNormal;
    float delayAfterSceneLoading = 0.25f;
    std::vector<std::string> scenesHistory;

    const std::string& CurrentScene() const { return _currentScene; }
    bool HasScene() const { return _hasScene; }
    // Whether a load or unload is under way.
    bool IsBusy() const { return !_busyScene.empty(); }

    LevelLoader& UnloadCurrentAndLoad(const std::string& aSceneName);
    LevelLoader& LoadScene(const std::string& aSceneName);
    LevelLoader& UnloadScene(const std::string& aSceneName);
    LevelLoader& OnBeginLoading(LevelLoaderCallback aCallback);
    LevelLoader& OnFinishLoading(LevelLoaderCallback aCallback);
    LevelLoader& OnBeginUnloading(LevelLoaderCallback aCallback);
    LevelLoader& OnFinishUnloading(LevelLoaderCallback aCallback);
    LevelLoader& AddToHistory(const std::string& aSceneName);
    void UnloadedHandler(const std::string& aSceneName, float aProgress);

    static void Fields(Engine::FieldList<LevelLoader>& f) {
        f.Add("loadThreadPriority", &LevelLoader::loadThreadPriority)
            .Add("delayAfterSceneLoading", &LevelLoader::delayAfterSceneLoading)
            .Add("scenesHistory", &LevelLoader::scenesHistory);
    }

private:
    static constexpr std::size_t kHistorySize = 10;

    Engine::Routine LoadingRoutine(std::string aSceneName);
    Engine::Routine UnloadingRoutine(std::string aSceneName);
    // Refuses a second operation while one is under way (with a warning naming both scenes).
    bool Begin(const std::string& aSceneName, const char* aWhat);
    // Passes the operation's progress on when it moved; lets the scene activate from 0.9 on.
    void TrackProgress(const std::string& aSceneName, Zelkit::Event<const std::string&, float>& aEvent);
    static void RunOnce(LevelLoaderCallback& aCallback);

    std::shared_ptr<Engine::AsyncOperation> _operation;
    Engine::Stopwatch _stopwatch;
    std::string _nextScene;
    float _progress = 0.0f;
    LevelLoaderCallback _beginLoadingCallback;
    LevelLoaderCallback _finishLoadingCallback;
    LevelLoaderCallback _beginUnloadingCallback;
    LevelLoaderCallback _finishUnloadingCallback;
    std::string _currentScene;
    bool _hasScene = false;
    std::string _busyScene;
};

} // namespace Velqor
