#pragma once
// The game's bootstrapper: the one component the engine starts. Its creation makes the injection
// container and calls Configure; every frame and physics step it drives the framework's engine,
// which is the game's main loop.
#include "engine/core/ObjectRef.h"
#include "framework/inject/ZelAbstractBootstrapper.h"
#include "game/shell/LevelManager.h"

namespace Velqor {

class Game : public Zelkit::Inject::ZelAbstractBootstrapper {
public:
    // Registers the game itself and fills its references (the start-up flow extends this).
    void Configure(Zelkit::Inject::IInjectContainer& aContainer) override;

    void OnUpdate() override;
    void OnFixedUpdate() override;

    Velqor::LevelManager* LevelManager() const { return _levelManager.Get(); }
    void SetLevelManager(Velqor::LevelManager* aLevelManager) { _levelManager.Reset(aLevelManager); }

private:
    Engine::ObjectRef<Velqor::LevelManager> _levelManager;
};

} // namespace Velqor
