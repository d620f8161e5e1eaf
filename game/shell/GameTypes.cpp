/*
 * Tells the engine which types the game's content may use and gives the asset checker the rules
 * for that content. Registration goes from the engine and framework groups to the game's own
 * types, with the race, view, sandbox and service groups adding theirs through their own
 * functions. The rules are handed to the lint as callables that return a list of problem texts,
 * where an empty list means nothing was found.
 */
#include "game/shell/GameTypes.h"

#include "engine/app/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/AssetLint.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/CoreComponents.h"
#include "game/levels/LevelAssetRules.h"
#include "framework/fsm/FsmComponents.h"
#include "framework/fsm/FsmPresetLint.h"
#include "framework/pools/PoolComponents.h"
#include "framework/pools/PoolPresetLint.h"
#include "game/shell/Game.h"
#include "game/shell/LevelLoader.h"
#include "game/shell/LevelManager.h"
#include "game/shell/LevelsPreset.h"
#include "game/race/RaceLint.h"
#include "game/race/RaceTypes.h"
#include "game/sandbox/SandboxTypes.h"
#include "game/services/ServiceComponents.h"
#include "game/cameras/CameraManager.h"
#include "game/states/StateManager.h"
#include "game/preview/ScreensTour.h"
#include "game/ui/Lobby/LobbyView.h"
#include "game/ui/PopupNotify/PopupNotifyView.h"
#include "game/ui/Resize/ResizeScreenHandler.h"
#include "game/ui/Transition/TransitionView.h"
#include "game/ui/widgets/UIButtonTrigger.h"
#include "game/ui/ViewTypes.h"

namespace Velqor {

void RegisterGameTypes() {
    Engine::RegisterEngineComponents();
    Zelkit::Core::RegisterCoreComponents();
    Zelkit::Pools::RegisterPoolTypes();
    Zelkit::Fsm::RegisterFsmTypes();
    Engine::ComponentRegistry& components = Engine::ComponentRegistry::Instance();
    components.Register<Game>();
    components.Register<LevelLoader>();
    components.Register<LevelManager>();
    components.Register<UIButtonTrigger>();
    components.Register<StateManager>();
    components.Register<CameraManager>();
    components.Register<ResizeScreenHandler>();
    components.Register<TransitionView>();
    components.Register<PreloaderView>();
    components.Register<LobbyView>();
    components.Register<PopupNotifyView>();
    components.Register<ScreensTour>();
    // The levels preset is a data asset rather than a component, so it goes into a separate
    // registry; the rule below loads it as that type.
    Engine::DataAssetRegistry::Instance().Register<LevelsPreset>();
    RegisterRaceTypes();
    RegisterViewTypes();
    RegisterSandboxTypes();
    RegisterServiceComponents();
}

void AddGameAssetRules(Engine::AssetLint& aLint) {
    AddRaceAssetRules(aLint);
    aLint.AddRule(&Zelkit::Pools::LintPoolPresets);
    aLint.AddRule(&Zelkit::Fsm::LintFsmPresets);
    // The lambda captures nothing, so it holds no reference to this function's locals and can be
    // run after the function has returned.
    aLint.AddRule([](Engine::Resources& aResources, const std::filesystem::path& aAssets) {
        std::vector<std::string> problems;
        std::string problem;
        std::string file = aResources.Resolve("LevelsPreset", problem).string();
        // Tested before the load, so a missing file gives one plain message instead of the
        // loader's errors.
        if (!std::filesystem::exists(file))
            return std::vector<std::string>{aAssets.string() + ": the levels preset resources/LevelsPreset.json is missing"};
        std::vector<std::string> errors;
        std::shared_ptr<LevelsPreset> preset = aResources.LoadAsset<LevelsPreset>("LevelsPreset", errors);
        if (!preset) return errors;  // told already by the file pass
        bool anyRandom = false;
        for (std::size_t i = 0; i < preset->levels.size(); ++i) {
            const LevelItem& level = preset->levels[i];
            // The flag gathers over all levels, including those whose scene turns out to be
            // missing, so the two kinds of problem are reported independently.
            anyRandom = anyRandom || level.isAllowForRandomSelection;
            // The name is checked first, and only a valid one is used to build a path. A level
            // named "Forest" needs the file scenes/Forest.json under the assets folder.
            if (!Engine::SceneManager::IsSceneName(level.sceneName) ||
                !std::filesystem::is_regular_file(aAssets / "scenes" / (level.sceneName + ".json")))
                problems.push_back(file + ": (file): levels[" + std::to_string(i) + "].sceneName: no scene named \"" +
                                   level.sceneName + "\" in " + (aAssets / "scenes").string());
        }
        // An empty level list also ends here: the loop finds nothing to complain about, but the
        // flag is still false.
        if (!anyRandom) problems.push_back(file + ": (file): levels: no level is allowed for random selection");
        return problems;
    });
    AddLevelAssetRules(aLint);
}

} // namespace Velqor
