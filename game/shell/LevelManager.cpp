/*
 * Turns level indices, names and random draws into requests to the LevelLoader and wraps each
 * level's life in set-up and tear-down steps. An index is resolved to a scene name through the
 * preset, and both kinds of request meet in the overloads that take a name. These arm LevelReady
 * or LevelLeaving on the loader before the request, and those steps add or remove the level's
 * entities and then run the caller's one-shot callback. The random pool is built on first use and
 * keeps its weights between draws.
 */
#include "game/shell/LevelManager.h"

#include "engine/core/GameObject.h"
#include "framework/core/ZelEngine.h"
#include "framework/logging/Z.h"
#include "framework/utils/ZelRandom.h"

namespace Velqor {

using Zelkit::Core::Z;
using Zelkit::Core::ZelEngine;

namespace {
constexpr const char* kSender = "LevelManager";

// Emptying the slot before the call lets the callback register a successor that survives its own
// run.
void RunOnce(LevelManager::LevelManagerDelegate& aCallback) {
    LevelManager::LevelManagerDelegate callback = std::move(aCallback);
    aCallback = nullptr;
    if (callback) callback();
}
} // namespace

void LevelManager::OnCreate() {
    _loader.Reset(GetGameObject().GetComponent<LevelLoader>());
    // The condition is the fault, so this reports a missing loader. The load and unload methods
    // then return without doing anything.
    Z::Assert(!_loader, "LevelManager requires the LevelLoader component on the same scene object.", kSender, this);
}

std::string LevelManager::LastScene() const {
    const std::vector<std::string>& history = ScenesHistory();
    return history.empty() ? std::string() : history.back();
}

const std::vector<std::string>& LevelManager::ScenesHistory() const {
    // A static empty list, because the method returns a reference and needs something that
    // outlives the call when there is no loader.
    static const std::vector<std::string> kNone;
    return _loader ? _loader->scenesHistory : kNone;
}

bool LevelManager::IsLevelLoaded() const { return _loader && _loader->HasScene(); }

int LevelManager::TotalLevels() const {
    if (!PresetIsSet()) return 0;
    return static_cast<int>(levelsPreset->levels.size());
}

bool LevelManager::PresetIsSet() const {
    Z::Assert(!levelsPreset, "LevelsPreset is not setted!", kSender, this);
    return static_cast<bool>(levelsPreset);
}

// Returns null when there is no preset or the index is out of range. Otherwise the pointer leads
// into the preset's own list, so it is for immediate use and not for keeping.
const std::string* LevelManager::SceneAt(int aLevelIndex) const {
    if (!PresetIsSet()) return nullptr;
    if (aLevelIndex < 0 || aLevelIndex >= static_cast<int>(levelsPreset->levels.size())) {
        Z::Warning(Z::Format("Index of level out of bounds ({0}).", aLevelIndex), kSender, this);
        return nullptr;
    }
    return &levelsPreset->levels[static_cast<std::size_t>(aLevelIndex)].sceneName;
}

LevelManager& LevelManager::LoadLevel(int aLevelIndex) {
    if (const std::string* scene = SceneAt(aLevelIndex)) LoadLevel(*scene);
    return *this;
}

LevelManager& LevelManager::LoadLevel(const std::string& aLevelName) {
    if (!_loader) return *this;
    // Armed before the request, so that the step is in place when the scene finishes loading.
    _loader->OnFinishLoading([this] { LevelReady(); });
    _loader->LoadScene(aLevelName);
    return *this;
}

LevelManager& LevelManager::LoadRandom() {
    if (int index = ChooseRandom(); index >= 0) LoadLevel(index);
    return *this;
}

LevelManager& LevelManager::UnloadCurrentAndLoad(int aLevelIndex) {
    if (const std::string* scene = SceneAt(aLevelIndex)) UnloadCurrentAndLoad(*scene);
    return *this;
}

LevelManager& LevelManager::UnloadCurrentAndLoad(const std::string& aLevelName) {
    if (!_loader) return *this;
    // With no level loaded this is a plain load: no leaving step is armed for a later unload.
    if (_loader->HasScene()) _loader->OnBeginUnloading([this] { LevelLeaving(); });
    _loader->OnFinishLoading([this] { LevelReady(); });
    _loader->UnloadCurrentAndLoad(aLevelName);
    return *this;
}

LevelManager& LevelManager::UnloadCurrentAndLoadRandom() {
    if (int index = ChooseRandom(); index >= 0) UnloadCurrentAndLoad(index);
    return *this;
}

LevelManager& LevelManager::UnloadLevel(const std::string& aLevelName) {
    if (!_loader) return *this;
    _loader->OnBeginUnloading([this] { LevelLeaving(); });
    _loader->UnloadScene(aLevelName);
    return *this;
}

LevelManager& LevelManager::OnLoaded(LevelManagerDelegate aCallback) {
    _loadedCallback = std::move(aCallback);
    return *this;
}

// The callback runs at the end of LevelLeaving, which is when the unload begins and before the
// scene itself is removed.
LevelManager& LevelManager::OnUnloaded(LevelManagerDelegate aCallback) {
    _unloadedCallback = std::move(aCallback);
    return *this;
}

std::vector<RandomLevelItem> LevelManager::InitializeRandomLevels() {
    std::vector<RandomLevelItem> pool;
    if (!PresetIsSet()) return pool;
    // The pool stores preset indices. If only levels 0 and 2 are allowed, its positions 0 and 1
    // hold level indices 0 and 2.
    for (std::size_t i = 0; i < levelsPreset->levels.size(); ++i)
        if (levelsPreset->levels[i].isAllowForRandomSelection) pool.push_back({static_cast<int>(i), 1.0f});
    return pool;
}

int LevelManager::ChooseRandom() {
    if (!_randomLevelsBuilt) {
        // Returning before the flag is set lets a later call build the pool once a preset is
        // there. After that the pool isn't rebuilt, so changes to the preset have no effect on it.
        if (!PresetIsSet()) return -1;
        _randomLevels = InitializeRandomLevels();
        _randomLevelsBuilt = true;
    }
    return SelectRandomLevel();
}

int LevelManager::SelectRandomLevel() {
    if (_randomLevels.empty()) {
        Z::Assert(true, "No level is allowed for random selection.", kSender, this);
        return -1;
    }
    // A weighted draw: each entry covers a stretch of the line from 0 to total as long as its
    // weight. With three entries of weight 1 and a draw of 1.4, the second is taken, since it
    // covers 1 to 2.
    float total = 0.0f;
    for (const auto& item : _randomLevels) total += item.probability;
    float r = Zelkit::Utils::ZelRandom::Range(0.0f, total);

    std::size_t chosen = _randomLevels.size();
    float s = 0.0f;
    for (std::size_t i = 0; i < _randomLevels.size(); ++i) {
        float weight = _randomLevels[i].probability;
        // Both ends are inclusive, which keeps a pool of one working: its weight is 0 after the
        // first draw, so total and draw are 0 and it is still chosen.
        if (s <= r && r <= s + weight) {
            chosen = i;
            break;
        }
        s += weight;
    }
    if (chosen == _randomLevels.size()) {
        // Rounding left the draw past every interval: take the last entry that has a weight.
        for (std::size_t i = _randomLevels.size(); i-- > 0;)
            if (_randomLevels[i].probability > 0.0f) {
                chosen = i;
                break;
            }
        if (chosen == _randomLevels.size()) chosen = _randomLevels.size() - 1;
    }
    // Every entry gains a little and the chosen one then drops to zero, so levels left out grow
    // likelier. From weights 1, 1, 1 with the second chosen, the next draw uses 1.05, 0, 1.05. The
    // order matters: the reset has to follow the increase.
    for (auto& item : _randomLevels) item.probability += 0.05f;
    _randomLevels[chosen].probability = 0.0f;
    return _randomLevels[chosen].levelIndex;
}

// Called when the unload begins, so the entity container can still be found in the hierarchy.
// Entities are removed before the clean-up, and the caller's callback comes last.
void LevelManager::LevelLeaving() {
    ZelEngine::RemoveEntitiesFromHierarchy(entityContainerName);
    ZelEngine::Cleanup();
    RunOnce(_unloadedCallback);
}

// The scene is made active first, then its entities are added and initialised, so the event's
// listeners and the loaded callback find the level set up. The callback runs once; a later level
// needs a new OnLoaded call.
void LevelManager::LevelReady() {
    if (setLoadedSceneAsActive && _loader)
        if (Engine::SceneManager* scenes = Engine::SceneManager::Current())
            if (Engine::Scene* scene = scenes->GetSceneByName(_loader->CurrentScene())) scenes->SetActiveScene(*scene);
    ZelEngine::AddEntitiesFromHierarchy(entityContainerName);
    ZelEngine::Initialize();
    EventFinishLoading.Invoke();
    RunOnce(_loadedCallback);
}

} // namespace Velqor
