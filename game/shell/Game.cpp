#include "game/shell/Game.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/core/ZelEngine.h"
#include "framework/inject/InjectError.h"
#include "framework/logging/Z.h"
#include "game/ui/Resize/ResizeScreenHandler.h"

namespace Velqor {

namespace {

// Registers aInstance as the one T; a missing instance or a failed registration is reported by
// name and leaves the other registrations to go on.
template <class T>
void RegisterFound(Zelkit::Inject::IInjectContainer& aContainer, T* aInstance, const char* aName, const Game& aGame) {
    if (!aInstance) {
        Zelkit::Core::Z::Assert(true, std::string("Can't find ") + aName + " on the scene: it is not registered.", "Game",
                                &aGame);
        return;
    }
    try {
        aContainer.RegisterSingleton<T>(aInstance);
    } catch (const Zelkit::Inject::InjectError& aError) {
        Zelkit::Core::Z::Assert(true, std::string("Can't register ") + aName + ": " + aError.what(), "Game", &aGame);
    }
}

} // namespace

void Game::Configure(Zelkit::Inject::IInjectContainer& aContainer) {
    RegisterFound<Game>(aContainer, this, "Game", *this);
    _uiRoot = Engine::FindObjectOfType<Engine::UIRoot>();
    RegisterFound<Engine::UIRoot>(aContainer, _uiRoot.Get(), "the UI root (UIRoot)", *this);
    _uiCamera = Engine::FindObjectOfType<Engine::UICamera>();
    RegisterFound<Engine::UICamera>(aContainer, _uiCamera.Get(), "the UI camera (UICamera)", *this);
    SetLevelManager(GetGameObject().GetComponent<Velqor::LevelManager>());
    RegisterFound<Velqor::LevelManager>(aContainer, _levelManager.Get(), "LevelManager", *this);
    _stateManager = GetGameObject().GetComponentInChildren<::StateManager>();
    RegisterFound<::StateManager>(aContainer, _stateManager.Get(), "StateManager", *this);
    RegisterFound<ResizeScreenHandler>(aContainer, GetGameObject().GetComponent<ResizeScreenHandler>(),
                                       "ResizeScreenHandler", *this);
}

void Game::OnUpdate() { Zelkit::Core::ZelEngine::Execute(); }

void Game::OnFixedUpdate() { Zelkit::Core::ZelEngine::ExecuteFixed(); }

} // namespace Velqor
