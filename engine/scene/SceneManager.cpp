/*
 * Finds scene files by name and loads or unloads them, either at once or spread over frames.
 * Asynchronous requests wait in a queue whose front OnSceneWork advances: a load goes through
 * reading, building, finishing and holding, an unload destroys a budget of objects per call.
 * Parsing and freeing the JSON document run on worker threads, while building and activation
 * happen inside OnSceneWork. The operation object is shared with the caller and carries progress,
 * errors and completion.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneFile.h"

namespace Engine {

// Defined here, where SceneBuilder is a complete type, because destroying the builder an operation
// owns needs the full type.
AsyncOperation::AsyncOperation() = default;
AsyncOperation::~AsyncOperation() = default;

SceneManager::SceneManager(World& aWorld, std::filesystem::path aScenesFolder)
    : _world(aWorld), _folder(std::move(aScenesFolder)) {}

SceneManager::~SceneManager() {
    // Operations still under way end here, while the world they build into exists: a caller may
    // hold an operation longer than the world. A parse still running on its worker finishes first.
    for (auto& op : _queue) {
        if (op->_parsing.valid()) op->_parsing.wait();
        // The builder holds a reference to the scene, so it goes before the scene is unloaded.
        op->_builder.reset();
        if (op->_scene) _world.UnloadScene(*op->_scene);
        op->_scene = nullptr;
        op->_errors = {"the scene manager ended before scene \"" + op->_sceneName + "\" was " +
                       (op->_kind == AsyncOperation::Kind::Load ? "loaded" : "unloaded")};
        op->_stage = AsyncOperation::Stage::Finished;
        op->_done = true;
    }
}

// Returns an empty path on failure, with the reason in aProblem; on success aProblem is left as it
// was. The name is checked before the path is put together, so a name such as "../Menu" is refused
// without touching the disk.
std::filesystem::path SceneManager::FileOf(std::string_view aName, std::string& aProblem) const {
    if (!IsSceneName(aName)) {
        aProblem = "\"" + std::string(aName) + "\" is not a scene name (letters, digits, spaces, '_' and '-')";
        return {};
    }
    std::filesystem::path file = _folder / (std::string(aName) + ".json");
    if (!std::filesystem::is_regular_file(file)) {
        aProblem = "there is no scene named \"" + std::string(aName) + "\" (no file " + file.string() + ")";
        return {};
    }
    return file;
}

bool SceneManager::IsSceneName(std::string_view aName) {
    // The empty test is needed because all_of is true for an empty range. The cast is needed
    // because isalnum is undefined for negative values, which a plain char may hold.
    return !aName.empty() && std::all_of(aName.begin(), aName.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ';
    });
}

bool SceneManager::SceneExists(std::string_view aName) const {
    std::string problem;
    return !FileOf(aName, problem).empty();
}

std::vector<std::string> SceneManager::LoadScene(std::string_view aName) {
    std::string problem;
    std::filesystem::path file = FileOf(aName, problem);
    if (file.empty()) return {problem};
    return SceneFile::Load(_world, file.string(), std::string(aName));
}

// A name without a file still yields an operation, already finished and holding its error, and it
// never enters the queue.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view aName) {
    auto op = std::make_shared<AsyncOperation>();
    op->_kind = AsyncOperation::Kind::Load;
    op->_sceneName = std::string(aName);
    std::string problem;
    op->_file = FileOf(aName, problem);
    if (op->_file.empty()) {
        Fail(*op, {problem});
        return op;
    }
    _queue.push_back(op);
    return op;
}

// Keeps the name rather than the scene pointer, as the scene may be gone by the time the queue
// reaches this operation. AdvanceUnload looks it up again on each call.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view aName) {
    Scene* scene = GetSceneByName(aName);
    if (!scene) {
        Log::Warning("Cannot unload scene \"" + std::string(aName) + "\": it is not loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->_kind = AsyncOperation::Kind::Unload;
    op->_sceneName = std::string(aName);
    _queue.push_back(op);
    return op;
}

// If two loaded scenes share a name, the first in the world's list is returned.
Scene* SceneManager::GetSceneByName(std::string_view aName) const {
    for (const auto& s : _world.Scenes())
        if (s->IsLoaded() && s->Name() == aName) return s.get();
    return nullptr;
}

Scene* SceneManager::GetActiveScene() const {
    Scene& active = _world.ActiveScene();
    return &active;
}

bool SceneManager::SetActiveScene(Scene& aScene) {
    if (!aScene.IsLoaded()) return false;
    _world.SetActiveScene(aScene);
    return true;
}

std::vector<std::string> SceneManager::LoadedSceneNames() const {
    std::vector<std::string> names;
    for (const auto& s : _world.Scenes())
        if (s->IsLoaded()) names.push_back(s->Name());
    return names;
}

std::size_t SceneManager::ObjectBudget() const {
    // Objects built per frame: fixed counts keep headless runs reproducible frame for frame.
    switch (_priority) {
        case ThreadPriority::Low: return 50;
        case ThreadPriority::BelowNormal: return 200;
        case ThreadPriority::Normal: return 500;
        case ThreadPriority::High: return 2000;
    }
    return 200;
}

void SceneManager::OnSceneWork() {
    // Drops finished disposals without waiting. The future of a std::async task blocks in its
    // destructor, so erasing one that is still running would stall the frame.
    std::erase_if(_disposals, [](const std::future<void>& aDisposal) {
        return aDisposal.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    // One operation at a time, in the order they were asked for.
    while (!_queue.empty()) {
        std::shared_ptr<AsyncOperation> op = _queue.front();
        Advance(*op);
        // An unfinished operation keeps its place until the next call, so a load held back from
        // activating also holds back everything queued behind it. A finished one lets the next
        // start in the same call.
        if (!op->_done) return;
        _queue.erase(_queue.begin());
    }
}

void SceneManager::Advance(AsyncOperation& aOperation) {
    if (aOperation._kind == AsyncOperation::Kind::Load) return AdvanceLoad(aOperation);
    AdvanceUnload(aOperation);
}

// A scene that is no longer loaded leaves remaining at 0, so the operation simply completes.
void SceneManager::AdvanceUnload(AsyncOperation& aOperation) {
    Scene* scene = GetSceneByName(aOperation._sceneName);
    std::size_t remaining = 0;
    if (scene) {
        if (aOperation._stage == AsyncOperation::Stage::Queued) {
            // Counted once, before the first slice, as the fixed total that progress is measured
            // against.
            aOperation._objectsToDestroy = _world.ObjectCountIn(*scene);
            aOperation._stage = AsyncOperation::Stage::Destroying;
        }
        remaining = _world.UnloadScenePart(*scene, ObjectBudget());
    }
    if (remaining > 0) {
        // Objects made in the scene meanwhile are more work: progress holds rather than goes back.
        float share = 1.0f - float(remaining) / float(std::max(aOperation._objectsToDestroy, remaining));
        // With 1000 objects at the start and 600 left, share is 1 - 600/1000 = 0.4. If 1200 are
        // left, the larger count becomes the divisor, share is 0 and the earlier progress stands.
        aOperation._progress = std::max(aOperation._progress, share);
        return;
    }
    aOperation._progress = 1.0f;
    aOperation._stage = AsyncOperation::Stage::Finished;
    aOperation._done = true;
}

// Runs at most one stage per call, so a successful load takes at least five calls. Building may
// repeat over several slices, and Reading and Holding may wait.
void SceneManager::AdvanceLoad(AsyncOperation& aOperation) {
    using Stage = AsyncOperation::Stage;
    switch (aOperation._stage) {
        case Stage::Queued: {
            std::string path = aOperation._file.string();
            // The worker gets its own copy of the path and returns its result by value, so it
            // touches neither the operation nor the world.
            aOperation._parsing = std::async(std::launch::async, [path] {
                AsyncOperation::Parsed parsed;
                parsed.errors = SceneFile::ReadJson(path, parsed.document);
                if (parsed.errors.empty()) parsed.survey = SceneBuilder::Survey(parsed.document);
                return parsed;
            });
            aOperation._stage = Stage::Reading;
            aOperation._progress = 0.05f;
            return;
        }
        case Stage::Reading: {
            // With _reproducible set the poll is skipped and get blocks instead, so the frame in
            // which building starts does not depend on the worker's speed.
            if (!_reproducible && aOperation._parsing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
            AsyncOperation::Parsed parsed = aOperation._parsing.get();
            if (!parsed.errors.empty()) return Fail(aOperation, std::move(parsed.errors));
            aOperation._scene = &_world.CreateScene(aOperation._sceneName, false);
            aOperation._builder = std::make_unique<SceneBuilder>(_world, *aOperation._scene, std::move(parsed.document),
                                                                 aOperation._file.string(), parsed.survey);
            aOperation._stage = Stage::Building;
            aOperation._progress = 0.1f;
            return;
        }
        case Stage::Building: {
            SceneBuilder& builder = *aOperation._builder;
            bool built = builder.Step(ObjectBudget());
            // A document without objects counts as fully built, which also avoids dividing by
            // zero.
            float share = builder.TotalObjects() ? float(builder.BuiltObjects()) / float(builder.TotalObjects()) : 1.0f;
            // With 250 of 1000 objects built this gives 0.1 + 0.8 * 0.25 = 0.3. The cap keeps a
            // full share below the 0.9 that marks a load ready to activate.
            aOperation._progress = std::min(0.1f + 0.8f * share, 0.89f);
            // The last slice's frame is spent on building; references and checks get the next one.
            if (built) aOperation._stage = Stage::Finishing;
            return;
        }
        case Stage::Finishing: {
            SceneBuilder& builder = *aOperation._builder;
            if (std::vector<std::string> errors = builder.Finish(); !errors.empty()) return Fail(aOperation, std::move(errors));
            // The document moves into the task so that a worker pays for freeing it; mutable lets
            // the lambda clear its capture there. The future has to be kept, since discarding it
            // here would wait for the task.
            _disposals.push_back(std::async(std::launch::async, [document = builder.ReleaseDocument()]() mutable {
                document = nullptr;
            }));
            aOperation._stage = Stage::Holding;
            aOperation._progress = 0.9f;
            return;
        }
        case Stage::Holding: {
            // Everything is built but dormant here, and each call returns until activation is
            // allowed.
            if (!aOperation._allowActivation) return;
            aOperation._builder.reset();
            // SetActiveScene is not called on this path, whereas LoadScene calls it through
            // SceneFile::Load.
            _world.ActivateScene(*aOperation._scene);
            aOperation._stage = Stage::Finished;
            aOperation._progress = 1.0f;
            aOperation._done = true;
            return;
        }
        case Stage::Destroying:  // an unload's stage; a load never reaches it
        case Stage::Finished: return;
    }
}

// Ends a load that failed at any stage, including a refused name, when there is no builder or
// scene yet. The errors are logged first because they are then moved into the operation.
void SceneManager::Fail(AsyncOperation& aOperation, std::vector<std::string> aErrors) {
    for (const auto& e : aErrors) Log::Error(e);
    Log::Error("Scene \"" + aOperation._sceneName + "\" was not loaded");
    aOperation._builder.reset();
    if (aOperation._scene) _world.UnloadScene(*aOperation._scene);
    aOperation._scene = nullptr;
    aOperation._errors = std::move(aErrors);
    aOperation._stage = AsyncOperation::Stage::Finished;
    aOperation._done = true;
}

// Returns null when no world is current.
SceneManager* SceneManager::Current() {
    World* world = World::TryCurrent();
    return world ? world->GetModule<SceneManager>() : nullptr;
}

} // namespace Engine
