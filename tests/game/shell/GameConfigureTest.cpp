/*
 * Checks what Game registers with the injector when it is added to a scene, and what it logs when
 * a part of that scene is absent. Configure builds the scene from a set of flags and adds Game
 * last, IsRegistered then asks the shared injector for each type, and ErrorLog keeps the error
 * messages raised meanwhile. Injector and state-change event outlive a single world, so one case
 * can affect the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIRoot.h"
#include "framework/inject/InjectError.h"
#include "framework/inject/ZelInject.h"
#include "framework/inject/ZelInjectContainer.h"
#include "game/shell/Game.h"
#include "game/shell/GameTypes.h"
#include "game/states/StateManager.h"
#include "game/ui/Resize/ResizeScreenHandler.h"

using namespace Velqor;

namespace {

// Collects the engine log's errors while it lives, with the console quiet.
class ErrorLog {
public:
    ErrorLog() {
        Engine::Log::SetConsoleEnabled(false);
        // The sink holds a pointer to this object, so the destructor has to remove it before the
        // object goes.
        _sink = Engine::Log::AddSink([this](const Engine::LogEntry& aEntry) {
            if (aEntry.severity == Engine::LogSeverity::Error) errors.emplace_back(aEntry.text);
        });
    }
    ~ErrorLog() {
        Engine::Log::RemoveSink(_sink);
        Engine::Log::SetConsoleEnabled(true);
    }
    bool Mentions(const std::string& aText) const {
        for (const std::string& error : errors)
            if (error.find(aText) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> errors;

private:
    int _sink;
};

// Resolving may throw or give null for an unknown type; both count as not registered. The injector
// is shared, so the answer must reflect the latest Configure and not an earlier scene.
template <class T>
bool IsRegistered() {
    auto* container = dynamic_cast<Zelkit::Inject::ZelInjectContainer*>(Zelkit::Inject::ZelInject::Injector());
    if (!container) return false;
    try {
        return container->Resolve<T>() != nullptr;
    } catch (const Zelkit::Inject::InjectError&) {
        return false;
    }
}

// Builds a main scene with the parts asked for and lets Game configure over it.
struct Scene {
    bool uiRoot = true;
    bool uiCamera = true;
    bool stateManager = true;
    bool resizeHandler = true;
};

// Game comes last because it looks for the other parts while it is being added; a part created
// after it would be reported as absent. The world must be current before that.
Game& Configure(Engine::World& aWorld, Scene aScene) {
    aWorld.MakeCurrent();
    if (aScene.uiRoot || aScene.uiCamera) {
        // The root object exists even when only the camera is wanted, so {false, true, ...} gives
        // a camera below an object that has no UIRoot component.
        Engine::GameObject& root = aWorld.CreateGameObject("UI Root");
        if (aScene.uiRoot) root.AddComponent<Engine::UIRoot>();
        if (aScene.uiCamera) aWorld.CreateGameObject("UICamera", &root.GetTransform()).AddComponent<Engine::UICamera>();
    }
    Engine::GameObject& gameObject = aWorld.CreateGameObject("Game");
    gameObject.AddComponent<LevelLoader>();
    gameObject.AddComponent<LevelManager>();
    if (aScene.resizeHandler) gameObject.AddComponent<ResizeScreenHandler>();
    if (aScene.stateManager) aWorld.CreateGameObject("StateManager", &gameObject.GetTransform()).AddComponent<StateManager>();
    Game* game = gameObject.AddComponent<Game>();
    game->SetEnabled(false);
    return *game;
}

TEST(GameConfigureTest, RegistersEverySharedObjectAndFillsTheProperties) {
    RegisterGameTypes();
    Engine::World world;
    world.AddModule<Engine::UIModule>();
    // An empty Scene keeps the defaults, so all four optional parts are present.
    Game& game = Configure(world, {});
    EXPECT_TRUE(IsRegistered<Game>());
    EXPECT_TRUE(IsRegistered<Engine::UIRoot>());
    EXPECT_TRUE(IsRegistered<Engine::UICamera>());
    EXPECT_TRUE(IsRegistered<LevelManager>());
    EXPECT_TRUE(IsRegistered<StateManager>());
    EXPECT_TRUE(IsRegistered<ResizeScreenHandler>());
    EXPECT_NE(game.UiRoot(), nullptr);
    EXPECT_NE(game.UiCamera(), nullptr);
    EXPECT_NE(game.StateManager(), nullptr);
    EXPECT_NE(game.LevelManager(), nullptr);
}

TEST(GameConfigureTest, AMissingObjectIsReportedByNameAndSkipsOnlyItsOwnRegistration) {
    RegisterGameTypes();
    struct Case {
        Scene scene;
        const char* named;
    };
    // Flags are in the order root, camera, state manager, resize handler. Each case turns off one
    // of them, and the text is what the error has to mention.
    for (Case c : {Case{{false, true, true, true}, "UI root"}, Case{{true, false, true, true}, "UI camera"},
                   Case{{true, true, false, true}, "StateManager"}, Case{{true, true, true, false}, "ResizeScreenHandler"}}) {
        Engine::World world;
        world.AddModule<Engine::UIModule>();
        // The log must be listening before Configure, since the errors are raised while Game is
        // added.
        ErrorLog log;
        Configure(world, c.scene);
        EXPECT_TRUE(log.Mentions(c.named)) << c.named;
        EXPECT_EQ(IsRegistered<Engine::UIRoot>(), c.scene.uiRoot) << c.named;
        EXPECT_EQ(IsRegistered<Engine::UICamera>(), c.scene.uiCamera) << c.named;
        EXPECT_EQ(IsRegistered<StateManager>(), c.scene.stateManager) << c.named;
        EXPECT_EQ(IsRegistered<ResizeScreenHandler>(), c.scene.resizeHandler) << c.named;
        // Game and LevelManager are present in all four cases, so one absent part must not stop
        // their registration.
        EXPECT_TRUE(IsRegistered<Game>());
        EXPECT_TRUE(IsRegistered<LevelManager>());
        // The event is static and survives this case's world; clearing it keeps handlers of
        // destroyed objects from being called in the next case.
        StateManager::OnGameStateChange.Clear();
    }
}

} // namespace
