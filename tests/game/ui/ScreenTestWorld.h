#pragma once
// A world for the screens' tests: the toolkit with its atlas and fonts, the real view templates,
// tweens, scripted input, preferences in a scratch folder, a UI root with its event camera and a
// Game whose registrations are real but whose start-up flow does not run, so a test creates just
// the controllers it needs in a fresh Menu.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UiResources.h"
#include "framework/core/ZelEngine.h"
#include "game/shell/Game.h"
#include "game/shell/GameTypes.h"
#include "game/states/StateManager.h"
#include "game/ui/Resize/ResizeScreenHandler.h"
#include "game/ui/screens/Menu.h"

namespace Velqor::Testing {

class ScreenTestWorld : public ::testing::Test {
protected:
    ScreenTestWorld() {
        RegisterGameTypes();
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "screens-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a scratch folder";
        _scratch = pattern;
        _preferences = std::make_unique<Engine::Preferences>(_scratch / "preferences.dat");
        Engine::Prefs::SetStore(_preferences.get());

        world.MakeCurrent();
        world.SetScreenSize(414, 896);
        input = &world.AddModule<Engine::InputModule>();
        script = &input->SetSource(std::make_unique<Engine::ScriptedInputSource>());
        world.AddModule<Engine::TweenModule>(world);
        world.AddModule<Engine::UIModule>();
        const std::filesystem::path resources = std::filesystem::path(VELQOR_SOURCE_DIR) / "assets/resources";
        EXPECT_TRUE(world.AddModule<Engine::UiResources>().Load((resources / Engine::UiResources::kAtlasResource).string()).empty());
        world.AddModule<Engine::Resources>(world, resources);

        Engine::GameObject& rootObject = world.CreateGameObject("UI Root");
        uiRoot = rootObject.AddComponent<Engine::UIRoot>();
        world.CreateGameObject("UICamera", &rootObject.GetTransform()).AddComponent<Engine::UICamera>();
        Engine::GameObject& gameObject = world.CreateGameObject("Game");
        resize = gameObject.AddComponent<ResizeScreenHandler>();
        states = world.CreateGameObject("StateManager", &gameObject.GetTransform()).AddComponent<StateManager>();
        game = gameObject.AddComponent<Game>();
        game->SetEnabled(false);  // registrations only: the tests drive the screens themselves

        RemoveMenu();
        menu = Zelkit::Core::ZelEngine::Add<Menu>(0);
    }

    ~ScreenTestWorld() override {
        RemoveMenu();
        menu.reset();
        StateManager::OnGameStateChange.Clear();
        Engine::Prefs::SetStore(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(_scratch, ignored);
    }

    // Frames of 1/60 s, each also running the framework's engine as the game's loop does.
    void Frames(int aCount) {
        for (int i = 0; i < aCount; ++i) {
            world.Frame(1.0 / 60.0);
            Zelkit::Core::ZelEngine::Execute();
        }
    }
    void Seconds(float aSeconds) { Frames(static_cast<int>(aSeconds * 60.0f + 0.5f)); }

    // The pixel of a point of the UI root's space.
    Engine::Vector2 Pixel(Engine::Vector2 aUnits) const { return uiRoot->LocalToScreen(aUnits); }

    Engine::World world;
    Engine::InputModule* input = nullptr;
    Engine::ScriptedInputSource* script = nullptr;
    Engine::UIRoot* uiRoot = nullptr;
    ResizeScreenHandler* resize = nullptr;
    StateManager* states = nullptr;
    Game* game = nullptr;
    std::shared_ptr<Menu> menu;

private:
    // The root scenario stays (the delayed-call and task scenarios joined it once for the process);
    // only the UI scenario of a previous world leaves.
    static void RemoveMenu() {
        while (std::shared_ptr<Menu> menu = Zelkit::Core::ZelEngine::Get<Menu>()) Zelkit::Core::ZelEngine::Remove(menu);
    }

    std::filesystem::path _scratch;
    std::unique_ptr<Engine::Preferences> _preferences;
};

} // namespace Velqor::Testing
