#pragma once
// The game's bootstrapper: the one component the engine starts. Its creation makes the injection
// container and calls Configure; every frame and physics step it drives the framework's engine,
// which is the game's main loop.
#include "engine/core/ObjectRef.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRoot.h"
#include "framework/inject/ZelAbstractBootstrapper.h"
#include "game/shell/LevelManager.h"

class PlayerController;
class StateManager;

namespace Velqor {

class Game : public Zelkit::Inject::ZelAbstractBootstrapper {
public:
    // Registers the shared objects the screens and the race inject: the game, the UI root and
    // camera, the level manager, the player, the state manager and the resize handler. A missing
    // one is reported by name and skips only its own registration.
    void Configure(Zelkit::Inject::IInjectContainer& aContainer) override;

    // The start-up flow, once: logging, frame rate, the UI scenario and its controllers, the
    // cover, the saved progress and the first level (the lobby follows once it has loaded).
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;

    Velqor::LevelManager* LevelManager() const { return _levelManager.Get(); }
    void SetLevelManager(Velqor::LevelManager* aLevelManager) { _levelManager.Reset(aLevelManager); }
    Engine::UIRoot* UiRoot() const { return _uiRoot.Get(); }
    Engine::UICamera* UiCamera() const { return _uiCamera.Get(); }
    ::StateManager* StateManager() const { return _stateManager.Get(); }
    ::PlayerController* PlayerController() const { return _playerController.Get(); }

private:
    void LoggerSetup();
    // Activates the inactive direct children of aTransform (not deeper).
    static void ActivateAll(Engine::Transform& aTransform);
    void InitializeSystems();
    void InitializeUI();
    // The first level: the saved index while it is below the preset's last entry, else a random one.
    void LoadFirstLevel(int aLevelIndex);

    Engine::ObjectRef<Velqor::LevelManager> _levelManager;
    Engine::ObjectRef<Engine::UIRoot> _uiRoot;
    Engine::ObjectRef<Engine::UICamera> _uiCamera;
    Engine::ObjectRef<::StateManager> _stateManager;
    Engine::ObjectRef<::PlayerController> _playerController;
};

} // namespace Velqor
