// Every screen and overlay of the game up at once (lobby, HUD with its bars, stick, name tags, popup,
// debriefing, game over and the cover on top) over the preview scene's backdrop: the frame (world
// step plus collecting the widget layer) after warm-up, its heap allocations, and the widget layer's
// collection time beside the UI gallery's as its baseline.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/Prefs.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UiDrawCollector.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiResources.h"
#include "framework/core/ZelEngine.h"
#include "game/shell/GameTypes.h"
#include "game/ui/Debriefing/DebriefingController.h"
#include "game/ui/GameOver/GameOverController.h"
#include "game/ui/HealthBar/HealthBarController.h"
#include "game/ui/InGame/InGameController.h"
#include "game/ui/Lobby/LobbyController.h"
#include "game/ui/PopupNotify/PopupNotifyController.h"
#include "game/ui/TouchStick/TouchStickController.h"
#include "game/ui/Transition/TransitionController.h"
#include "game/ui/screens/Menu.h"

namespace {

// Used both as the world's screen size and as the size given to Collect, so layout and collection
// agree on one resolution.
constexpr Engine::IntSize kViewport{1080, 1920};
constexpr int kWarmUp = 240;
constexpr int kFrames = 600;

const std::filesystem::path kAssets = VELQOR_ASSETS_DIR;

// Both runs build their world here, so the gallery baseline and the screens are measured over the
// same modules, settings and screen size. The world is made current before anything is added to
// it.
std::unique_ptr<Engine::World> MakeWorld() {
    auto world = std::make_unique<Engine::World>();
    world->MakeCurrent();
    world->SetScreenSize(kViewport.width, kViewport.height);
    world->AddModule<Engine::InputModule>();
    world->AddModule<Engine::RenderRegistry>();
    world->AddModule<Engine::TweenModule>(*world);
    world->AddModule<Engine::PhysicsWorld>(*world);
    world->AddModule<Engine::UIModule>();
    world->AddModule<Engine::UiResources>().Load((kAssets / "resources" / Engine::UiResources::kAtlasResource).string());
    world->AddModule<Engine::Resources>(*world, kAssets / "resources");
    world->AddModule<Engine::SceneManager>(*world, kAssets / "scenes").SetReproducible(true);
    world->Settings().LoadFromFile((kAssets / "ProjectSettings.json").string());
    return world;
}

// Gives null when there is no menu or the menu has no such controller, so every caller tests the
// result before using it.
template <class T>
std::shared_ptr<T> Find() {
    std::shared_ptr<Velqor::Menu> menu = Zelkit::Core::ZelEngine::Get<Velqor::Menu>();
    return menu ? menu->GetController<T>() : nullptr;
}

// A run that could not load its scene returns this with its zero defaults, and main reads zero
// quads or a zero collect time as "no result". The gallery run fills only the collect time and the
// quads.
struct Measure {
    double microsecondsPerFrame = 0.0;
    double microsecondsPerCollect = 0.0;
    double allocationsPerFrame = 0.0;
    std::size_t quads = 0;
};

// The screens, all up.
Measure EveryScreen() {
    std::unique_ptr<Engine::World> world = MakeWorld();
    auto& scenes = *world->GetModule<Engine::SceneManager>();
    if (!scenes.LoadScene("Screens").empty()) return {};
    if (Engine::GameObject* tour = Engine::GameObject::Find("Tour")) Engine::Destroy(tour);  // the bench shows them itself
    // 240 steps of 1/60 s are four simulated seconds; the controllers are looked up only after
    // them.
    for (int i = 0; i < 240; ++i) world->Frame(1.0 / 60.0);  // the backdrop loaded, the lobby up

    auto hud = Find<Velqor::InGameController>();
    if (hud) {
        hud->Show();
        hud->ShowProgressBar(true).ShowRestartButton(true).ShowCashBar(true);
        hud->SetProgress(0.6f);
    }
    if (auto stick = Find<Velqor::TouchStickController>()) stick->SetEnable(true).SetVisible(true);
    // Kept for the whole run, unlike the stick or the popup, because the frame lambda below moves
    // both bars on every frame.
    auto bars = Find<Velqor::HealthBarController>();
    int barA = -1, barB = -1;
    if (bars) {
        bars->Show();
        barA = bars->RequestBar(Velqor::HealthBarKind::Enemy, "Rex");
        barB = bars->RequestBar(Velqor::HealthBarKind::Enemy, "Mila");
    }
    // The popup is raised by hand: its view is switched on and its container made opaque directly.
    // Both the view and the container may be null.
    if (auto popup = Find<Velqor::PopupNotifyController>(); popup && popup->View()) {
        popup->SetDescription("Awesome!");
        popup->View()->SetActive(true);
        if (popup->View()->container) popup->View()->container->SetAlpha(1.0f);
    }
    if (auto debriefing = Find<Velqor::DebriefingController>()) debriefing->Show();
    if (auto gameOver = Find<Velqor::GameOverController>()) gameOver->Show();
    if (auto transition = Find<Velqor::TransitionController>()) transition->ShowImmediately();

    // One collector and one list serve all the frames, so whatever storage they keep carries over
    // from warm-up into the measured loop.
    Engine::UiDrawCollector collector;
    Engine::UiDrawList list;
    std::size_t inBars = 0, inFrame = 0, inCollect = 0;
    // One frame in three legs: name tags, world step, widget collection. The counter is read again
    // between legs, so each allocation lands in the sum of the leg that made it.
    auto frame = [&] {
        std::size_t before = gAllocations.load();
        if (bars) {
            bars->UpdateBarWorld(barA, 0.8f, {-2.0f, 1.5f, 0.0f});
            bars->UpdateBarWorld(barB, 0.5f, {2.5f, 1.5f, 4.0f});
        }
        inBars += gAllocations.load() - before;
        before = gAllocations.load();
        world->Frame(1.0 / 60.0);
        inFrame += gAllocations.load() - before;
        before = gAllocations.load();
        collector.Collect(*world, kViewport, list);
        inCollect += gAllocations.load() - before;
    };
    for (int i = 0; i < kWarmUp; ++i) frame();
    // Drops what warm-up added to the sums; the per-frame averages below divide by the measured
    // frames alone.
    inBars = inFrame = inCollect = 0;
    Measure measure;
    const std::size_t allocations = gAllocations.load();
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) frame();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Read before the collect-only loop further down, whose allocations would otherwise be charged
    // to the frames.
    measure.allocationsPerFrame = static_cast<double>(gAllocations.load() - allocations) / kFrames;
    // Wall time covers all three legs, collection included: 0.9 s over 600 frames gives 1500 us
    // per frame.
    measure.microsecondsPerFrame = wall * 1e6 / kFrames;
    std::printf("allocations per frame: name tags %.2f, world frame %.2f, widget layer %.2f\n",
                static_cast<double>(inBars) / kFrames, static_cast<double>(inFrame) / kFrames,
                static_cast<double>(inCollect) / kFrames);
    // Collection is timed again in a loop of its own, with the world standing still, so that its
    // cost is separate from the world step and comparable with the gallery's.
    const auto collectStarted = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) collector.Collect(*world, kViewport, list);
    measure.microsecondsPerCollect =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - collectStarted).count() * 1e6 / kFrames;
    // Four vertices make a quad: 2400 vertices count as 600.
    measure.quads = list.Vertices().size() / 4;
    // The scenario is replaced while the world is still alive. On return the locals go in reverse
    // order, so the controllers held here are released before the world.
    Zelkit::Core::ZelEngine::SetScenario(std::make_shared<Zelkit::Core::ZelScenario>("Systems"));
    return measure;
}

// Baseline: the UI gallery's widget layer (as bench/ui_draw_bench collects it).
Measure Gallery() {
    std::unique_ptr<Engine::World> world = MakeWorld();
    if (!Engine::SceneFile::Load(*world, (kAssets / "scenes/UIGallery.json").string(), "UIGallery").empty()) return {};
    for (int i = 0; i < 3; ++i) world->Frame(1.0 / 60.0);
    Engine::UiDrawCollector collector;
    Engine::UiDrawList list;
    // One untimed collect first, so first-time growth of the list stays out of the timing.
    collector.Collect(*world, kViewport, list);
    Measure measure;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) collector.Collect(*world, kViewport, list);
    measure.microsecondsPerCollect =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() * 1e6 / kFrames;
    measure.quads = list.Vertices().size() / 4;
    return measure;
}

} // namespace

int main() {
    Engine::Log::SetConsoleEnabled(false);
    Velqor::RegisterGameTypes();
    // The process id in the name keeps two benches running at once out of each other's
    // preferences.
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("screens-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    Engine::Preferences preferences(data / "preferences.dat");
    Engine::Prefs::SetStore(&preferences);
    const Measure gallery = Gallery();
    const Measure screens = EveryScreen();
    // Both worlds ended with their functions, so the store can be detached here, while the local
    // it points to still exists.
    Engine::Prefs::SetStore(nullptr);
    // With an error code the cleanup does not throw, so a folder that cannot be removed does not
    // cost the results.
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);

    std::printf("%-34s %10s %12s %14s %8s\n", "run", "us/frame", "us/collect", "allocs/frame", "quads");
    std::printf("%-34s %10s %12.1f %14s %8zu\n", "BM_CollectGalleryLayer (baseline)", "-", gallery.microsecondsPerCollect, "-",
                gallery.quads);
    std::printf("%-34s %10.1f %12.1f %14.2f %8zu\n", "BM_EveryScreenFrame", screens.microsecondsPerFrame,
                screens.microsecondsPerCollect, screens.allocationsPerFrame, screens.quads);
    // Skipped when the gallery did not load, which would divide by zero. 300 us against 120 us
    // prints 2.50x.
    if (gallery.microsecondsPerCollect > 0.0)
        std::printf("BM_EveryScreenFrame collect / BM_CollectGalleryLayer: %.2fx (%zu quads over %zu)\n",
                    screens.microsecondsPerCollect / gallery.microsecondsPerCollect, screens.quads, gallery.quads);
    if (screens.quads == 0) std::printf("goal missed: nothing was drawn, the screens did not come up\n");
    // Compared unrounded: a single allocation in 600 frames is about 0.0017 per frame and is
    // reported, though it prints as 0.00.
    if (screens.allocationsPerFrame > 0.0)
        std::printf("goal missed: %.2f heap allocations per frame after warm-up (goal: none)\n", screens.allocationsPerFrame);
    // Missed goals are only printed; the exit code stays 0.
    return 0;
}
