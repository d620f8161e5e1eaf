#pragma once
// The preview scene "Screens" run in-process as the application runs it headless (the same modules,
// fixed 1/60 s frames, reproducible loads), without a window: the real start-up flow, controllers
// and templates over the backdrop level. Preferences live in a scratch folder.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/Prefs.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UiResources.h"
#include "framework/core/ZelEngine.h"
#include "framework/logging/Z.h"
#include "game/preview/ScreensTour.h"
#include "game/shell/GameTypes.h"
#include "game/shell/SaveBox.h"
#include "game/states/StateManager.h"
#include "game/ui/screens/Menu.h"

namespace Velqor::Testing {

class PreviewWorld {
public:
    // With aScripted the test plays the taps (the tour then waits for them); otherwise the tour
    // taps by itself. aProgress, when given, is saved before the scene starts.
    explicit PreviewWorld(int aWidth = 414, int aHeight = 896, bool aScripted = false,
                          std::function<void(SaveBox&)> aProgress = nullptr) {
        RegisterGameTypes();
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "preview-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a scratch folder";
        _scratch = pattern;
        _preferences = std::make_unique<Engine::Preferences>(_scratch / "preferences.dat");
        Engine::Prefs::SetStore(_preferences.get());
        if (aProgress) {
            SaveBox progress;
            aProgress(progress);
            SaveBoxLoader::Write(progress);
        }
        RemoveMenu();

        const std::filesystem::path assets = std::filesystem::path(VELQOR_SOURCE_DIR) / "assets";
        world.MakeCurrent();
        world.SetScreenSize(aWidth, aHeight);
        Engine::InputModule& input = world.AddModule<Engine::InputModule>();
        if (aScripted) script = &input.SetSource(std::make_unique<Engine::ScriptedInputSource>());
        world.AddModule<Engine::RenderRegistry>();
        world.AddModule<Engine::TweenModule>(world);
        world.AddModule<Engine::PhysicsWorld>(world);
        world.AddModule<Engine::UIModule>();
        EXPECT_TRUE(world.AddModule<Engine::UiResources>()
                        .Load((assets / "resources" / Engine::UiResources::kAtlasResource).string())
                        .empty());
        world.AddModule<Engine::Resources>(world, assets / "resources");
        Engine::SceneManager& scenes = world.AddModule<Engine::SceneManager>(world, assets / "scenes");
        scenes.SetReproducible(true);
        EXPECT_TRUE(world.Settings().LoadFromFile((assets / "ProjectSettings.json").string()).empty());
        EXPECT_TRUE(scenes.LoadScene("Screens").empty());
        tour = Engine::FindObjectOfType<ScreensTour>();
        EXPECT_NE(tour, nullptr);
    }

    ~PreviewWorld() {
        RemoveMenu();
        // The start-up flow set the logger up for the game; the next tests get it back as it was.
        Zelkit::Core::Z::SetVerbosity(_verbosity);
        Zelkit::Core::Z::stripHtmlTags = _stripHtmlTags;
        StateManager::OnGameStateChange.Clear();
        Engine::Prefs::SetStore(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(_scratch, ignored);
    }

    PreviewWorld(const PreviewWorld&) = delete;
    PreviewWorld& operator=(const PreviewWorld&) = delete;

    void Frames(int aCount) {
        for (int i = 0; i < aCount; ++i) world.Frame(1.0 / 60.0);
    }
    // Frames until aDone holds, at most aLimit; false when it never did.
    bool RunUntil(const std::function<bool()>& aDone, int aLimit = 1200) {
        for (int i = 0; i < aLimit; ++i) {
            if (aDone()) return true;
            world.Frame(1.0 / 60.0);
        }
        return aDone();
    }
    bool Reached(const std::string& aScreen, std::size_t aTimes = 1) const {
        std::size_t seen = 0;
        for (const std::string& screen : tour->Reached()) seen += screen == aScreen ? 1 : 0;
        return seen >= aTimes;
    }
    template <class T>
    std::shared_ptr<T> Controller() const {
        std::shared_ptr<Menu> menu = Zelkit::Core::ZelEngine::Get<Menu>();
        return menu ? menu->GetController<T>() : nullptr;
    }

    Engine::World world;
    Engine::ScriptedInputSource* script = nullptr;
    ScreensTour* tour = nullptr;

private:
    // The root scenario stays (the delayed-call and task scenarios joined it once for the process);
    // only the UI scenario of a previous world leaves.
    static void RemoveMenu() {
        while (std::shared_ptr<Menu> menu = Zelkit::Core::ZelEngine::Get<Menu>()) Zelkit::Core::ZelEngine::Remove(menu);
    }

    std::filesystem::path _scratch;
    std::unique_ptr<Engine::Preferences> _preferences;
    Zelkit::Core::Verbosity _verbosity = Zelkit::Core::Z::GetVerbosity();
    bool _stripHtmlTags = Zelkit::Core::Z::stripHtmlTags;
};

} // namespace Velqor::Testing
