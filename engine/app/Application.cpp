/*
 * Builds the engine's parts in dependency order, runs the frame loop and takes everything down
 * again. Run opens the preferences and services first, then the world with its modules, then the
 * window if a picture is wanted, and loads the main scene last; a failure in the window, interface
 * resources, input, settings or scene ends it with status 1 before the loop. Loop feeds events,
 * world, services and drawing in that order each frame. Preferences and services are also
 * published through global pointers, which the destructor clears before their objects are freed.
 */
#include "engine/app/Application.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <future>
#include <thread>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScriptFile.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlInputSource.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceHub.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UiResources.h"

namespace Engine {

namespace {
// Headless and fixed-step frames advance the game by this many seconds whatever the clock says, so
// 60 frames make one game second.
constexpr double kHeadlessStep = 1.0 / 60.0;

// A signal handler may safely write little more than this type; the handler only raises the flag
// and Loop polls it before each frame.
volatile std::sig_atomic_t quitSignalled = 0;

extern "C" void QuitSignalHandler(int) {
    quitSignalled = 1;
}

// The clock is steady, so changes to the system time don't disturb it; only differences between
// two readings mean anything.
double Seconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}
} // namespace

// _folders is computed from _options, which works because _options is declared first in the class
// and so is already filled. The parameter itself has been moved from by then.
Application::Application(AppOptions aOptions)
    : _options(std::move(aOptions)), _folders(DataFolders::Resolve(_options.appName, _options.dataDir)) {}

Application::~Application() {
    // The world's objects go before the GL context their meshes live in, and before the store.
    _renderer.reset();
    _world.reset();
    _window.reset();
    // The global pointer goes first, so nothing can reach the hub through it while the hub is
    // being destroyed. The same holds for the store below: _preferences is freed only after this
    // body ends.
    Services::SetCurrent(nullptr);
    _services.reset();
    Prefs::SetStore(nullptr);
}

void Application::InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = QuitSignalHandler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int Application::Run() {
    const double runStart = Seconds();
    std::error_code error;
    std::filesystem::create_directories(_folders.data, error);
    std::filesystem::create_directories(_folders.logs, error);
    Log::OpenFile((_folders.logs / (_options.appName + ".log")).string());
    Log::Info("Data folder " + _folders.data.string());

    _preferences = std::make_unique<Preferences>(_folders.data / "preferences.dat");
    Prefs::SetStore(_preferences.get());
    if (_options.resetProgress) {
        _preferences->DeleteAll();
        _preferences->Save();
        Log::Info("Progress reset");
    }
    // Seeding comes before the world, the setup callback and the scene, so random numbers they
    // draw already follow from the given seed.
    if (_options.seed) Random::Seed(*_options.seed);

    ServiceOptions serviceOptions;
    serviceOptions.noAnalytics = _options.noAnalytics;
    serviceOptions.dryRun = _options.analyticsDryRun;
    serviceOptions.verbose = _options.analyticsVerbose;
    serviceOptions.testAds = _options.testAds;
    _services = std::make_unique<ServiceHub>(_folders.data, serviceOptions);
    Services::SetCurrent(_services.get());

    _world = std::make_unique<World>();
    _world->MakeCurrent();
    _world->SetScreenSize(_options.width, _options.height);
    // First among the modules: the frame's input is read before anything else runs.
    _input = &_world->AddModule<InputModule>();
    _world->AddModule<RenderRegistry>();
    _world->AddModule<TweenModule>(*_world);
    _world->AddModule<PhysicsWorld>(*_world);
    _world->AddModule<UIModule>();
    // The atlas and the font every widget draws with; a screen without them would show nothing.
    // With a window they load on a worker while it and its GL driver open (on a software driver
    // that takes longer than the load); nothing reads them before the load is joined.
    bool wantsPicture = !_options.headless || !_options.screenshot.empty() || !_options.screenshotsAt.empty();
    UiResources& uiResources = _world->AddModule<UiResources>();
    std::string atlasPath = (std::filesystem::path(_options.assetsDir) / "resources" / UiResources::kAtlasResource).string();
    // A run that wants no picture defers the load: it then runs on this thread inside get() below.
    // The worker gets the path and the cache folder as copies but the module by reference, so the
    // world must outlive the load.
    std::future<std::vector<std::string>> uiLoad =
        std::async(wantsPicture ? std::launch::async : std::launch::deferred,
                   [&uiResources, atlasPath, cache = _folders.cache] { return uiResources.Load(atlasPath, cache); });
    _world->AddModule<Resources>(*_world, std::filesystem::path(_options.assetsDir) / "resources");
    _scenes = &_world->AddModule<SceneManager>(*_world, std::filesystem::path(_options.assetsDir) / "scenes");
    _scenes->SetReproducible(_options.headless || _options.fixedStep);

    bool windowReady = !wantsPicture || OpenWindow();
    // The load is joined before either result is tested, so a failed window doesn't skip it. An
    // empty error list means success.
    bool uiReady = uiLoad.get().empty();
    if (!windowReady || !uiReady) return 1;
    if (!SetUpInput()) return 1;

    std::string settingsPath = _options.assetsDir + "/ProjectSettings.json";
    if (std::filesystem::exists(settingsPath)) {
        if (std::string problem = _world->Settings().LoadFromFile(settingsPath); !problem.empty()) {
            Log::Error(problem);
            return 1;
        }
    }
    // The callback runs after the settings are read and before the scene loads, so components it
    // registers are known when the scene file names them.
    if (_setup) _setup(*_world);
    if (!LoadMainScene()) return 1;

    Loop(runStart);
    // Services close before the preferences are saved, so a preference changed while closing still
    // reaches the file. Both happen before the screenshot results are looked at, so a failed
    // picture changes the exit status but loses no progress.
    _services->Close();
    _preferences->Save();

    if (!_screenshotsOk) return 1;
    if (!_options.screenshot.empty() && !WriteScreenshot(_options.screenshot)) return 1;
    return 0;
}

// The current frame is drawn again into the back buffer and read back before any swap.
bool Application::WriteScreenshot(const std::string& aPath) {
    // Needs the window and renderer, which Run opens even for a headless run once any screenshot
    // is asked for.
    _renderer->Collect(*_world, _window->DrawableSize());
    _renderer->Draw();
    if (!Screenshot::Save(_window->DrawableSize(), aPath)) return false;
    Log::Info("Screenshot written to " + aPath);
    return true;
}

bool Application::OpenWindow() {
    WindowSettings settings;
    settings.title = _options.appName;
    settings.size = {_options.width, _options.height};
    settings.headless = _options.headless;
    settings.vsync = !_options.headless;
    _window = Window::Create(settings);
    if (!_window) return false;
    // The renderers are created after the window because they need its GL context to be there.
    std::unique_ptr<Renderer> renderer = Renderer::Create();
    std::unique_ptr<UiRenderer> uiRenderer = UiRenderer::Create();
    if (!renderer || !uiRenderer) return false;
    _renderer = std::make_unique<SceneRenderer>(std::move(renderer), std::move(uiRenderer));
    // The drawable can be larger than the requested size: on a display with scale 2, a 414 by 896
    // window may have 828 by 1792 pixels. The world takes the real pixel size in place of the one
    // set from the options.
    IntSize drawable = _window->DrawableSize();
    _world->SetScreenSize(drawable.width, drawable.height);
    return true;
}

// A script replaces the devices; otherwise a window's events are the input. Headless runs read no
// devices, so they play the same way every time.
bool Application::SetUpInput() {
    if (!_options.inputScript.empty()) {
        auto script = std::make_unique<ScriptedInputSource>();
        std::vector<std::string> errors = InputScriptFile::Load(_options.inputScript, *script);
        for (const auto& e : errors) Log::Error(e);
        if (!errors.empty()) {
            Log::Error("The input script " + _options.inputScript + " could not be loaded");
            return false;
        }
        _input->SetSource(std::move(script));
        return true;
    }
    // The headless test is needed besides the window test, since a headless run with screenshots
    // has a window too.
    if (!_window || _options.headless) return true;
    // SDL reports mouse positions in window units, so the source gets the window's size and not
    // the drawable's.
    _input->SetSource(std::make_unique<SdlInputSource>(_window->Size()));
    // The source is looked up per event: whoever replaces it (a bot, a script) stops the feed.
    _window->SetEventListener([input = _input](const SDL_Event& aEvent) {
        if (auto* sdl = dynamic_cast<SdlInputSource*>(input->Source())) sdl->HandleEvent(aEvent);
    });
    return true;
}

bool Application::LoadMainScene() {
    std::vector<std::string> errors = _scenes->LoadScene(_options.scene);
    for (const auto& e : errors) Log::Error(e);
    if (!errors.empty()) Log::Error("The main scene " + _options.scene + " could not be loaded");
    return errors.empty();
}

void Application::Loop(double aRunStartSeconds) {
    double previous = Seconds();
    // A limit of 3 runs indices 0, 1 and 2; zero or less means no limit. A quit requested during a
    // frame lets that frame finish, while a quit event from the window leaves at once, before the
    // frame is simulated.
    for (long long frame = 0; !_quit && !quitSignalled && (_options.frames <= 0 || frame < _options.frames); ++frame) {
        double start = Seconds();
        if (_window) {
            WindowEvents events = _window->PumpEvents();
            if (events.quit) break;
            if (events.resized) {
                IntSize drawable = _window->DrawableSize();
                _world->SetScreenSize(drawable.width, drawable.height);
            }
            if (events.focusLost) {
                _world->SetApplicationPaused(true);
                _services->SetPaused(true);
            }
            // Resuming mirrors pausing: the services wake first, so the world never resumes while
            // they are still paused. If focus is lost and regained within one pump, both blocks
            // run and the game ends up resumed.
            if (events.focusGained) {
                _services->SetPaused(false);
                _world->SetApplicationPaused(false);
            }
        }
        if (_beforeFrame) _beforeFrame(*_world);
        // The measured delta runs from one frame's start to the next, so it includes drawing and
        // the pacing sleep of the previous frame.
        double delta = _options.headless || _options.fixedStep ? kHeadlessStep : start - previous;
        previous = start;
        _world->Frame(delta);
        _services->Update(delta);
        // Shots are numbered from 1 and the index from 0, so shot 1 is taken at index 0. A failed
        // write is remembered for the exit status and the loop goes on.
        for (const FrameScreenshot& shot : _options.screenshotsAt)
            if (shot.frame == frame + 1 && !WriteScreenshot(shot.path)) _screenshotsOk = false;
        // Headless runs skip the regular draw and swap even when a renderer exists; they draw only
        // for screenshots.
        if (_renderer && !_options.headless) {
            _renderer->Collect(*_world, _window->DrawableSize());
            _renderer->Draw();
            _window->SwapBuffers();
        }
        if (frame == 0) ReportFirstFrame(aRunStartSeconds);
        if (_afterFrame) _afterFrame(*_world);
        if (!_options.headless) PaceFrame(start);
    }
}

void Application::ReportFirstFrame(double aRunStartSeconds) {
    _firstFrameSeconds = Seconds() - aRunStartSeconds;
    Log::Info(fmt::format("First frame {:.3f} s after start ({})", *_firstFrameSeconds,
                          _options.headless ? "headless" : "windowed"));
}

// Sleeps away what is left of the frame's period. At a target of 60 the period is about 16.7 ms,
// so a frame that took 5 ms sleeps about 11.7 ms; one that overran doesn't sleep, and the excess
// isn't carried over to the next.
void Application::PaceFrame(double aFrameStartSeconds) {
    int target = _world->GetTime().TargetFrameRate();
    // A fixed-step window keeps to the step's rate, so its game time keeps up with the clock.
    double period = _options.fixedStep ? kHeadlessStep : target > 0 ? 1.0 / target : 0.0;
    // Without a fixed step, a target of zero or less means no sleep here, and only the swap can
    // hold the frame back.
    if (period <= 0.0) return;
    double remaining = period - (Seconds() - aFrameStartSeconds);
    if (remaining > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
}

} // namespace Engine
