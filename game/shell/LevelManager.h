#pragma once
// Chooses levels (by index through the authored sequence, then at random) and ties each loaded
// level into the framework's engine: its "Stage" entities are registered and initialised after
// a load, and removed with a clean-up pass before an unload.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/scene/AssetRef.h"
#include "framework/core/Event.h"
#include "game/shell/LevelLoader.h"
#include "game/shell/LevelsPreset.h"

namespace Velqor {

struct RandomLevelItem {
    int levelIndex = 0;
    float probability = 1.0f;
};

class LevelManager : public Engine::Behaviour {
public:
    using LevelManagerDelegate = std::function<void()>;

    Zelkit::Event<> EventFinishLoading;

    Engine::AssetRef<LevelsPreset> levelsPreset;
    std::string entityContainerName = "Stage";
    bool setLoadedSceneAsActive = false;

    void OnCreate() override;

    // The most recent scene of the loader's history, or "" when it is empty.
    std::string LastScene() const;
    const std::vector<std::string>& ScenesHistory() const;
    bool IsLevelLoaded() const;
    int TotalLevels() const;

    LevelManager& LoadLevel(int aLevelIndex);
    LevelManager& LoadLevel(const std::string& aLevelName);
    LevelManager& LoadRandom();
    LevelManager& UnloadCurrentAndLoad(int aLevelIndex);
    LevelManager& UnloadCurrentAndLoad(const std::string& aLevelName);
    LevelManager& UnloadCurrentAndLoadRandom();
    LevelManager& UnloadLevel(const std::string& aLevelName);
    LevelManager& OnLoaded(LevelManagerDelegate aCallback);
    LevelManager& OnUnloaded(LevelManagerDelegate aCallback);

    std::vector<RandomLevelItem> InitializeRandomLevels();
    // A preset index drawn from the weighted pool, or -1 when the pool is empty.
    int SelectRandomLevel();
    const std::vector<RandomLevelItem>& RandomLevels() const { return _randomLevels; }

    static void Fields(Engine::FieldList<LevelManager>& f) {
        f.Add("levelsPreset", &LevelManager::levelsPreset)
            .Add("entityContainerName", &LevelManager::entityContainerName)
            .Add("setLoadedSceneAsActive", &LevelManager::setLoadedSceneAsActive);
    }

private:
    bool PresetIsSet() const;
    // The scene name of a preset index, or null (after the warning) when it is out of range.
    const std::string* SceneAt(int aLevelIndex) const;
    // The index for a random level, building the pool on first use; -1 when nothing can be chosen.
    int ChooseRandom();
    void LevelLeaving();
    void LevelReady();

    std::vector<RandomLevelItem> _randomLevels;
    bool _randomLevelsBuilt = false;
    Engine::ObjectRef<LevelLoader> _loader;
    LevelManagerDelegate _loadedCallback;
    LevelManagerDelegate _unloadedCallback;
};

} // namespace Velqor
