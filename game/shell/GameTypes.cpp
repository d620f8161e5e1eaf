#include "game/shell/GameTypes.h"

#include "engine/app/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/DataAsset.h"
#include "framework/core/CoreComponents.h"
#include "game/shell/Game.h"
#include "game/shell/LevelLoader.h"
#include "game/shell/LevelManager.h"
#include "game/shell/LevelsPreset.h"
#include "game/sandbox/SandboxTypes.h"
#include "game/ui/widgets/UIButtonTrigger.h"

namespace Velqor {

void RegisterGameTypes() {
    Engine::RegisterEngineComponents();
    Zelkit::Core::RegisterCoreComponents();
    Engine::ComponentRegistry& components = Engine::ComponentRegistry::Instance();
    components.Register<Game>();
    components.Register<LevelLoader>();
    components.Register<LevelManager>();
    components.Register<UIButtonTrigger>();
    Engine::DataAssetRegistry::Instance().Register<LevelsPreset>();
    RegisterSandboxTypes();
}

} // namespace Velqor
