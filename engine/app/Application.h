#pragma once
// The main loop: window and renderer (or none, headless), the world, the main scene, the data
// folders and preferences; frames run until quit or the frame limit, then a screenshot if asked.
#include <functional>
#include <memory>
#include <optional>

#include "engine/app/AppOptions.h"
#include "engine/app/DataFolders.h"
#include "engine/core/World.h"

namespace Engine {

class InputModule;
class Preferences;
class SceneManager;
class SceneRenderer;
class ServiceHub;
class Window;

class Application {
public:
    // Called with the world before the main scene loads: register modules and components here.
    using SetupDelegate = std::function<void(World&)>;
    // Called once a frame before the world's frame (the autoplay bot drives input from here), and
    // once a frame after it is simulated and drawn (so a measure of the frame can end there, not
    // in the shutdown that follows the last one).
    using FrameDelegate = std::function<void(World&)>;

    explicit Application(AppOptions aOptions);
    ~Application();

    void SetSetup(SetupDelegate aSetup) { _setup = std::move(aSetup); }
    void SetBeforeFrame(FrameDelegate aBeforeFrame) { _beforeFrame = std::move(aBeforeFrame); }
    void SetAfterFrame(FrameDelegate aAfterFrame) { _afterFrame = std::move(aAfterFrame); }

    // Returns the process exit status.
    int Run();
    void RequestQuit() { _quit = true; }
    // SIGINT and SIGTERM end the loop as a quit does, so queues are flushed and preferences saved.
    static void InstallQuitSignals();

    // Seconds from Run() to the end of the first frame (drawn and swapped when windowed); null
    // before a first frame has run.
    std::optional<double> FirstFrameSeconds() const { return _firstFrameSeconds; }

    World& GetWorld() { return *_world; }
    const DataFolders& Folders() const { return _folders; }
    const AppOptions& Options() const { return _options; }

private:
    bool OpenWindow();
    bool SetUpInput();
    bool LoadMainScene();
    void Loop(double aRunStartSeconds);
    void PaceFrame(double aFrameStartSeconds);
    bool WriteScreenshot(const std::string& aPath);
    // Keeps and logs how long the run took from Run() to the end of its first frame (drawn, when windowed).
    void ReportFirstFrame(double aRunStartSeconds);

    AppOptions _options;
    DataFolders _folders;
    SetupDelegate _setup;
    FrameDelegate _beforeFrame;
    FrameDelegate _afterFrame;
    std::unique_ptr<Preferences> _preferences;
    std::unique_ptr<ServiceHub> _services;  // outlives the world's components that use it
    std::unique_ptr<World> _world;
    SceneManager* _scenes = nullptr;  // a module of the world
    InputModule* _input = nullptr;    // a module of the world
    std::unique_ptr<Window> _window;
    std::unique_ptr<SceneRenderer> _renderer;
    bool _quit = false;
    bool _screenshotsOk = true;  // every frame screenshot asked for was written
    std::optional<double> _firstFrameSeconds;
};

} // namespace Engine
