/*
 * Fronts the HUD's cash bar, level progress and restart button, and runs the restart of a level in
 * play. The parts are looked up through the view on each call, so getters fall back to zero and
 * setters do nothing when the view or the part is missing. A restart goes from RestartHandler to
 * CoverShownHandler once the cover is up, then to LevelLoadedHandler once the scene is loaded.
 * ShowRestartButton(true) is what connects the button to that chain.
 */
#include "game/ui/InGame/InGameController.h"

#include "engine/core/GameObject.h"
#include "framework/logging/Z.h"
#include "game/states/StateManager.h"
#include "game/ui/HealthBar/HealthBarController.h"
#include "game/ui/Lobby/LobbyController.h"
#include "game/ui/TouchStick/TouchStickController.h"
#include "game/ui/Transition/TransitionController.h"
#include "game/ui/screens/FindController.h"
#include "game/ui/screens/ScreenView.h"
#include "game/ui/widgets/InjectOrReport.h"

namespace Velqor {

namespace {
constexpr float kCoverDelay = 0.25f;
} // namespace

void InGameController::Bind(Zelkit::Inject::Members<InGameController>& aMembers) {
    aMembers.Field(&InGameController::Game).Field(&InGameController::LevelManager);
}

void InGameController::AddedToEngine() {
    InjectOrReport(*this, "InGameController");
    _view = CreateScreenView<InGameView>(kViewPath, Game ? Game->UiRoot() : nullptr);
}

void InGameController::RemovedFromEngine() {
    // ButtonsPart goes through the view, so the handler is removed before the view is destroyed.
    if (ButtonsBar* buttons = ButtonsPart(); buttons && _isListeningToRestart)
        buttons->EventRestart.Remove(this, &InGameController::RestartHandler);
    _isListeningToRestart = false;
    DestroyScreenView(_view);
    Game.Reset();
    LevelManager.Reset();
}

void InGameController::Show() {
    if (InGameView* view = _view.Get()) view->Show();
}

void InGameController::Hide() {
    if (InGameView* view = _view.Get()) view->Hide();
}

CashBar* InGameController::CashBarPart() const {
    InGameView* view = _view.Get();
    return view ? view->cashBar.Get() : nullptr;
}

LevelProgress* InGameController::ProgressPart() const {
    InGameView* view = _view.Get();
    return view ? view->levelProgress.Get() : nullptr;
}

ButtonsBar* InGameController::ButtonsPart() const {
    InGameView* view = _view.Get();
    return view ? view->buttonsBar.Get() : nullptr;
}

float InGameController::Cash() const {
    CashBar* cash = CashBarPart();
    // This is the value being counted towards, which can differ from the number on the label while
    // it is still counting.
    return cash ? cash->Value() : 0.0f;
}

void InGameController::SetCash(float aValue) {
    if (CashBar* cash = CashBarPart()) cash->SetValue(aValue);
}

int InGameController::CurrentLevel() const {
    // The qualified name is needed because the member function LevelProgress hides the class of
    // the same name inside this class.
    Velqor::LevelProgress* progress = ProgressPart();
    return progress ? progress->CurrentLevel() : 0;
}

void InGameController::SetCurrentLevel(int aLevel) {
    if (Velqor::LevelProgress* progress = ProgressPart()) progress->SetCurrentLevel(aLevel);
}

int InGameController::NextLevel() const {
    Velqor::LevelProgress* progress = ProgressPart();
    return progress ? progress->NextLevel() : 0;
}

void InGameController::SetNextLevel(int aLevel) {
    if (Velqor::LevelProgress* progress = ProgressPart()) progress->SetNextLevel(aLevel);
}

float InGameController::LevelProgress() const {
    Velqor::LevelProgress* progress = ProgressPart();
    return progress ? progress->Progress() : 0.0f;
}

void InGameController::SetLevelProgress(float aValue) {
    if (Velqor::LevelProgress* progress = ProgressPart()) progress->SetProgressImmediate(aValue);
}

InGameController& InGameController::SetCashValue(int aValue) {
    // Writes the label at once, whereas SetCash lets the number count towards its target over
    // several frames.
    if (CashBar* cash = CashBarPart()) cash->SetValueImmediate(aValue);
    return *this;
}

InGameController& InGameController::ShowCashBar(bool aVisible) {
    if (CashBar* cash = CashBarPart()) cash->Show(aVisible);
    return *this;
}

InGameController& InGameController::ShowProgressBar(bool aVisible) {
    if (Velqor::LevelProgress* progress = ProgressPart()) progress->Show(aVisible);
    return *this;
}

InGameController& InGameController::ShowRestartButton(bool aVisible) {
    ButtonsBar* buttons = ButtonsPart();
    if (!buttons) return *this;
    if (aVisible) {
        buttons->Show();
        // The flag covers this controller's subscription to EventRestart only; the bar tracks its
        // own click handler separately. Repeated calls with true therefore add a single handler,
        // and a call with false removes it only if it was added.
        if (!_isListeningToRestart) buttons->EventRestart.Add(this, &InGameController::RestartHandler);
        _isListeningToRestart = true;
    } else {
        buttons->Hide();
        if (_isListeningToRestart) buttons->EventRestart.Remove(this, &InGameController::RestartHandler);
        _isListeningToRestart = false;
    }
    return *this;
}

InGameController& InGameController::SetProgress(float aValue) {
    if (Velqor::LevelProgress* progress = ProgressPart()) progress->SetProgress(aValue);
    return *this;
}

Engine::Vector3 InGameController::GetCashBarPosition() const {
    CashBar* cash = CashBarPart();
    InGameView* view = _view.Get();
    if (!cash || !view) return {};
    // Sums local positions from the cash bar up to the view. A bar at x 10 in a container at x 100
    // inside a view at x 5 gives 115 plus kCashIconOffset. Rotation and scale of the parents are
    // not applied.
    Engine::Vector3 position = cash->GetTransform().LocalPosition();
    position.x += kCashIconOffset;
    for (Engine::Transform* t = cash->GetTransform().Parent(); t; t = t->Parent()) {
        position = position + t->LocalPosition();
        // The test follows the addition, so the view's own local position is part of the sum and
        // anything above it is not.
        if (t == &view->GetTransform()) break;
    }
    return position;
}

void InGameController::RestartHandler() {
    // The game state, the stick and the health bars are dealt with before the cover is requested,
    // so play is already wound down while it appears.
    if (::StateManager* states = Game ? Game->StateManager() : nullptr)
        states->SetGameState(::StateManager::GameStates::Start);
    if (std::shared_ptr<TouchStickController> stick = FindController<TouchStickController>())
        stick->SetEnable(false).SetVisible(false).Reset();
    if (std::shared_ptr<HealthBarController> healthBars = FindController<HealthBarController>()) healthBars->Hide();
    // Hiding the button also drops this handler, which keeps further clicks from starting a second
    // restart while the cover comes up.
    ShowRestartButton(false).ShowProgressBar(false);
    std::shared_ptr<TransitionController> transition = FindController<TransitionController>();
    if (!transition) return;
    std::weak_ptr<InGameController> self = weak_from_this();
    // Registered before Show, so the callback is in place whenever the cover finishes.
    transition->OnShowComplete([self] {
        // The view test stops a controller that is still held by someone after it has left the
        // engine.
        if (std::shared_ptr<InGameController> controller = self.lock(); controller && controller->_view)
            controller->CoverShownHandler();
    });
    transition->Show(kCoverDelay);
}

void InGameController::CoverShownHandler() {
    Velqor::LevelManager* levels = LevelManager.Get();
    if (!levels) return;
    const std::string scene = levels->LastScene();
    // An empty name is only reported; the load request below is made regardless.
    if (scene.empty()) Zelkit::Core::Z::Warning("Restart: no level was loaded to load again.", "InGame");
    // The load may finish after this controller is gone, so the callback must not keep it alive or
    // assume that it exists.
    std::weak_ptr<InGameController> self = weak_from_this();
    levels->UnloadCurrentAndLoad(scene).OnLoaded([self] {
        if (std::shared_ptr<InGameController> controller = self.lock(); controller && controller->_view)
            controller->LevelLoadedHandler();
    });
}

void InGameController::LevelLoadedHandler() {
    // The cover and the lobby are looked up independently, so a missing one does not hold back the
    // other.
    if (std::shared_ptr<TransitionController> transition = FindController<TransitionController>()) transition->Hide();
    if (std::shared_ptr<LobbyController> lobby = FindController<LobbyController>()) lobby->Show();
}

} // namespace Velqor
