#include "game/shell/Game.h"

#include "engine/core/GameObject.h"
#include "framework/core/ZelEngine.h"

namespace Velqor {

void Game::Configure(Zelkit::Inject::IInjectContainer& aContainer) {
    aContainer.RegisterSingleton<Game>(this);
    SetLevelManager(GetGameObject().GetComponent<Velqor::LevelManager>());
}

void Game::OnUpdate() { Zelkit::Core::ZelEngine::Execute(); }

void Game::OnFixedUpdate() { Zelkit::Core::ZelEngine::ExecuteFixed(); }

} // namespace Velqor
