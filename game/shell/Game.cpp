/*
 * Starts the game and then drives its main loop. Configure looks up the shared objects and keeps a
 * reference to each one that the accessors expose, and OnStart later reads the UI root and the
 * level manager through those accessors. Start-up adds the menu, builds the controllers on it,
 * shows the cover and arms a one-shot loaded callback before it asks for the first level. That
 * callback lifts the cover and brings up the lobby a moment later. After that, each update and
 * fixed update only passes control to the framework engine.
 */
#include "game/shell/Game.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/core/ZelDelayed.h"
#include "framework/core/ZelEngine.h"
#include "framework/inject/InjectError.h"
#include "framework/logging/Z.h"
#include "game/race/riders/PlayerController.h"
#include "game/shell/LevelChoice.h"
#include "game/shell/SaveBox.h"
#include "game/states/StateManager.h"
#include "game/ui/Debriefing/DebriefingController.h"
#include "game/ui/FlyingCoins/FlyingCoinsController.h"
#include "game/ui/FlyingLabels/FlyingLabelsController.h"
#include "game/ui/GameOver/GameOverController.h"
#include "game/ui/HealthBar/HealthBarController.h"
#include "game/ui/InGame/InGameController.h"
#include "game/ui/Lobby/LobbyController.h"
#include "game/ui/PopupNotify/PopupNotifyController.h"
#include "game/ui/Resize/ResizeScreenHandler.h"
#include "game/ui/TouchStick/TouchStickController.h"
#include "game/ui/Transition/TransitionController.h"
#include "game/ui/screens/Menu.h"

namespace Velqor {

namespace {

// Registers aInstance as the one T; a missing instance or a failed registration is reported by
// name and leaves the other registrations to go on.
template <class T>
void RegisterFound(Zelkit::Inject::IInjectContainer& aContainer, T* aInstance, const char* aName, const Game& aGame) {
    if (!aInstance) {
        // Z::Assert reports when its condition is true, so the condition names the fault; a
        // literal true reports unconditionally.
        Zelkit::Core::Z::Assert(true, std::string("Can't find ") + aName + " on the scene: it is not registered.", "Game",
                                &aGame);
        return;
    }
    // Only an InjectError is caught here; an exception of another type leaves Configure and stops
    // the registrations after it.
    try {
        aContainer.RegisterSingleton<T>(aInstance);
    } catch (const Zelkit::Inject::InjectError& aError) {
        Zelkit::Core::Z::Assert(true, std::string("Can't register ") + aName + ": " + aError.what(), "Game", &aGame);
    }
}

} // namespace

// Each looked-up object is stored in its member before it is registered, so its accessor works
// even when the registration fails. The resize handler is the exception: it is registered without
// being kept.
void Game::Configure(Zelkit::Inject::IInjectContainer& aContainer) {
    RegisterFound<Game>(aContainer, this, "Game", *this);
    _uiRoot = Engine::FindObjectOfType<Engine::UIRoot>();
    RegisterFound<Engine::UIRoot>(aContainer, _uiRoot.Get(), "the UI root (UIRoot)", *this);
    _uiCamera = Engine::FindObjectOfType<Engine::UICamera>();
    RegisterFound<Engine::UICamera>(aContainer, _uiCamera.Get(), "the UI camera (UICamera)", *this);
    // The level manager and the resize handler are looked up on this object itself and the state
    // manager among its children, while the UI root, the camera and the player are searched for by
    // type. Moving one of the former to an unrelated object would make its lookup come back empty.
    SetLevelManager(GetGameObject().GetComponent<Velqor::LevelManager>());
    RegisterFound<Velqor::LevelManager>(aContainer, _levelManager.Get(), "LevelManager", *this);
    _playerController = Engine::FindObjectOfType<::PlayerController>();
    RegisterFound<::PlayerController>(aContainer, _playerController.Get(), "PlayerController", *this);
    _stateManager = GetGameObject().GetComponentInChildren<::StateManager>();
    RegisterFound<::StateManager>(aContainer, _stateManager.Get(), "StateManager", *this);
    RegisterFound<ResizeScreenHandler>(aContainer, GetGameObject().GetComponent<ResizeScreenHandler>(),
                                       "ResizeScreenHandler", *this);
}

void Game::OnStart() {
    LoggerSetup();
    Engine::Time::Current().SetTargetFrameRate(60);
    // The menu has to be added before InitializeUI and the lookups below, which fetch it from the
    // engine.
    InitializeSystems();
    if (Engine::UIRoot* root = UiRoot()) {
        ActivateAll(root->GetTransform());
        InitializeUI();
    } else {
        // Configure has named what is missing; the level still loads, without screens.
        Zelkit::Core::Z::Assert(true, "No UI root: the screens are not built.", "Game", this);
    }
    std::shared_ptr<Menu> menu = Zelkit::Core::ZelEngine::Get<Menu>();
    // Each controller is tested because none has been created when the UI root is missing. The
    // cover goes up before the load is requested, and the loaded callback takes it down.
    if (std::shared_ptr<TransitionController> transition = menu->GetController<TransitionController>())
        transition->ShowImmediately();
    if (std::shared_ptr<TouchStickController> stick = menu->GetController<TouchStickController>())
        stick->SetEnable(false).SetVisible(false);
    Velqor::LevelManager* levels = LevelManager();
    // LoadFirstLevel dereferences the level manager without a test of its own, so this return has
    // to come before it.
    if (!levels) {
        Zelkit::Core::Z::Assert(true, "No LevelManager on the Game object: no level is loaded.", "Game", this);
        return;
    }
    // The closure looks the controllers up when it runs: it holds nothing that may be gone by then.
    levels->OnLoaded([] {
        std::shared_ptr<Menu> loadedMenu = Zelkit::Core::ZelEngine::Get<Menu>();
        if (!loadedMenu) return;
        if (std::shared_ptr<TransitionController> transition = loadedMenu->GetController<TransitionController>())
            transition->Hide();
        // The lobby appears a quarter of a second after the cover starts to hide. The menu is
        // looked up again, since this inner closure runs later than the outer one.
        Zelkit::Core::ZelDelayed::Call(0.25f, [] {
            std::shared_ptr<Menu> lobbyMenu = Zelkit::Core::ZelEngine::Get<Menu>();
            if (std::shared_ptr<LobbyController> lobby = lobbyMenu ? lobbyMenu->GetController<LobbyController>() : nullptr)
                lobby->Show();
        });
    });
    // The load is requested last, so that the loaded callback is in place however soon the level
    // is ready.
    LoadFirstLevel(SaveBoxLoader::Load().levelIndex);
}

void Game::LoggerSetup() {
    Zelkit::Core::Z::SetVerbosity(Zelkit::Core::Verbosity::Verbose);
    Zelkit::Core::Z::stripHtmlTags = true;
    Zelkit::Core::Z::Verbose("Game Template Ver.1.2.1");
}

void Game::ActivateAll(Engine::Transform& aTransform) {
    for (int i = 0; i < aTransform.ChildCount(); ++i) {
        Engine::GameObject& child = aTransform.GetChild(i)->GetGameObject();
        if (!child.ActiveSelf()) child.SetActive(true);
    }
}

void Game::InitializeSystems() { Zelkit::Core::ZelEngine::Add<Menu>(0); }

// Needs the menu that InitializeSystems adds; OnStart calls it only when there is a UI root.
void Game::InitializeUI() {
    std::shared_ptr<Menu> menu = Zelkit::Core::ZelEngine::Get<Menu>();
    menu->Create<TransitionController>();
    menu->Create<FlyingCoinsController>();
    menu->Create<LobbyController>();
    menu->Create<InGameController>();
    menu->Create<DebriefingController>();
    menu->Create<GameOverController>();
    menu->Create<TouchStickController>();
    menu->Create<PopupNotifyController>();
    menu->Create<FlyingLabelsController>();
    menu->Create<HealthBarController>();
}

void Game::LoadFirstLevel(int aLevelIndex) {
    Velqor::LevelManager& levels = *LevelManager();
    // A level asked for on the command line plays first; the saved progress stays as it is.
    if (const LevelChoice* choice = GetWorld().GetModule<LevelChoice>(); choice && !choice->Level().empty()) {
        // A name goes straight to the loader without passing through the preset, so a scene that
        // the preset doesn't list can be played this way.
        levels.LoadLevel(choice->Level());
        return;
    }
    if (aLevelIndex < 0) {
        // Damaged or hand-edited progress: play the first level rather than leave the cover up.
        Zelkit::Core::Z::Warning(Zelkit::Core::Z::Format("Saved level index {0} is negative; playing level 0.", aLevelIndex),
                                 "Game", this);
        // Left negative, the index would pass the comparison below whenever the preset has levels,
        // and LevelManager would then refuse it as out of bounds and load nothing.
        aLevelIndex = 0;
    }
    // With five levels, saved indices 0 to 3 load that level, while 4 and above draw a random one.
    // A preset with a single level goes to the random draw even for index 0, because 0 is not
    // below 0.
    if (aLevelIndex < levels.TotalLevels() - 1)
        levels.LoadLevel(aLevelIndex);
    else
        levels.LoadRandom();
}

void Game::OnUpdate() { Zelkit::Core::ZelEngine::Execute(); }

void Game::OnFixedUpdate() { Zelkit::Core::ZelEngine::ExecuteFixed(); }

} // namespace Velqor
