#pragma once
// Scenes by name (assets/scenes/<Name>.json): the main scene at start, additive asynchronous
// loading and unloading, the active scene and the loaded scenes. A load reads and parses the file
// on a worker thread, builds its objects on the main thread a slice per frame, holds at 0.9 until
// activation is allowed, then activates the scene (creation hooks run) and is done. An unload
// destroys the scene's objects a slice per frame, deepest first. A scene that
// fails to read, parse or bind is refused whole: nothing of it stays in the world.
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/WorldModule.h"
#include "engine/scene/SceneBuilder.h"

namespace Engine {

class Scene;
class World;

// How much of a scene's work a frame takes on: higher gives faster loads and longer frames.
enum class ThreadPriority { Low, BelowNormal, Normal, High };

class AsyncOperation {
public:
    // 0..1; a load stops at 0.9 while its activation is held back.
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool aAllow) { _allowActivation = aAllow; }
    // A failed operation is done, with what went wrong.
    bool Failed() const { return !_errors.empty(); }
    const std::vector<std::string>& Errors() const { return _errors; }
    const std::string& SceneName() const { return _sceneName; }

private:
    friend class SceneManager;
    enum class Kind { Load, Unload };
    enum class Stage { Queued, Reading, Building, Finishing, Holding, Destroying, Finished };
    struct Parsed {
        nlohmann::json document;
        std::vector<std::string> errors;
        std::optional<SceneSurvey> survey;  // worked out beside the parse
    };

    Kind _kind = Kind::Load;
    Stage _stage = Stage::Queued;
    std::string _sceneName;
    std::filesystem::path _file;
    float _progress = 0.0f;
    bool _done = false;
    bool _allowActivation = true;
    std::vector<std::string> _errors;
    std::size_t _objectsToDestroy = 0;  // an unload's objects when it started
    std::future<Parsed> _parsing;
    Scene* _scene = nullptr;
    std::unique_ptr<SceneBuilder> _builder;

public:
    AsyncOperation();
    ~AsyncOperation();
};

class SceneManager final : public WorldModule {
public:
    SceneManager(World& aWorld, std::filesystem::path aScenesFolder);
    ~SceneManager() override;

    // Loads a scene whole, at once, and makes it the active scene (the main scene at start).
    std::vector<std::string> LoadScene(std::string_view aName);
    // Starts an additive load; operations run one after another in the order asked.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view aName);
    // Starts unloading a loaded scene and every object in it, a slice of objects per frame (as
    // many as a load builds); null when no such scene is loaded.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view aName);

    bool SceneExists(std::string_view aName) const;
    // Scene names are letters, digits, spaces, '_' and '-': a name never reaches outside the folder.
    static bool IsSceneName(std::string_view aName);
    Scene* GetSceneByName(std::string_view aName) const;
    Scene* GetActiveScene() const;
    bool SetActiveScene(Scene& aScene);
    std::vector<std::string> LoadedSceneNames() const;
    // A load or unload is queued or under way (a load held before its activation counts).
    bool HasWorkInFlight() const { return !_queue.empty(); }

    ThreadPriority BackgroundLoadingPriority() const { return _priority; }
    void SetBackgroundLoadingPriority(ThreadPriority aPriority) { _priority = aPriority; }

    // Headless runs take a parse result on the frame after the request even when that means
    // waiting for the worker, so that a run repeats frame for frame; windowed runs never wait.
    void SetReproducible(bool aReproducible) { _reproducible = aReproducible; }

    void OnSceneWork() override;

    // The current world's scene manager (null when it has none).
    static SceneManager* Current();

private:
    std::filesystem::path FileOf(std::string_view aName, std::string& aProblem) const;
    void Advance(AsyncOperation& aOperation);
    void AdvanceLoad(AsyncOperation& aOperation);
    void AdvanceUnload(AsyncOperation& aOperation);
    void Fail(AsyncOperation& aOperation, std::vector<std::string> aErrors);
    std::size_t ObjectBudget() const;

    World& _world;
    std::filesystem::path _folder;
    ThreadPriority _priority = ThreadPriority::BelowNormal;
    bool _reproducible = true;
    std::vector<std::shared_ptr<AsyncOperation>> _queue;
    // Parsed documents of finished loads, freed on a worker so no frame pays for it; joined at the end.
    std::vector<std::future<void>> _disposals;
};

} // namespace Engine
