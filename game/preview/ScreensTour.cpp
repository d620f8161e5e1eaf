#include "game/preview/ScreensTour.h"

#include <memory>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/UIRoot.h"
#include "framework/core/ZelDelayed.h"
#include "framework/core/ZelEngine.h"
#include "framework/logging/Z.h"
#include "game/states/StateManager.h"
#include "game/ui/Debriefing/DebriefingController.h"
#include "game/ui/FlyingLabels/FlyingLabelsController.h"
#include "game/ui/GameOver/GameOverController.h"
#include "game/ui/HealthBar/HealthBarController.h"
#include "game/ui/InGame/InGameController.h"
#include "game/ui/Lobby/LobbyController.h"
#include "game/ui/PopupNotify/PopupNotifyController.h"
#include "game/ui/TouchStick/TouchStickController.h"
#include "game/ui/screens/Menu.h"

namespace Velqor {

namespace {

// Looks the menu up on each call and returns null while there is none, so callers test the result
// instead of relying on start-up order.
template <class T>
std::shared_ptr<T> Find() {
    std::shared_ptr<Menu> menu = Zelkit::Core::ZelEngine::Get<Menu>();
    return menu ? menu->GetController<T>() : nullptr;
}

// The lobby is up and its show animation has finished.
bool LobbySettled() {
    std::shared_ptr<LobbyController> lobby = Find<LobbyController>();
    LobbyView* view = lobby ? lobby->View() : nullptr;
    return view && view->Active() && view->GetGameObject().ActiveSelf() && view->Alpha() >= 1.0f;
}

// Without a state manager this answers Paused, which none of the tour's waits look for, so they
// keep waiting.
StateManager::GameStates State() {
    StateManager* states = StateManager::Instance();
    return states ? states->GameState() : StateManager::GameStates::Paused;
}

void SetState(StateManager::GameStates aState) {
    if (StateManager* states = StateManager::Instance()) states->SetGameState(aState);
}

void Popup(const std::string& aText) {
    if (std::shared_ptr<PopupNotifyController> popup = Find<PopupNotifyController>()) popup->SetDescription(aText).Show();
}

} // namespace

void ScreensTour::OnStart() {
    // A headless run without a script reads no devices: the tour then plays the taps itself.
    Engine::InputModule* input = GetWorld().GetModule<Engine::InputModule>();
    // A source that is already there belongs to a script or a player and is left alone; _script
    // then stays null, which turns Tap and the stick drag off. The pointer kept here is not
    // owning: the source itself was handed to the input module.
    if (input && !input->Source()) _script = &input->SetSource(std::make_unique<Engine::ScriptedInputSource>());
    StartRoutine(Tour());
}

// A full run records cover, lobby, race, debriefing, claim, lobby, race, crash, gameover, lobby,
// done. The WaitUntil steps have no time limit, so a screen or state that never comes holds the
// tour at that point.
Engine::Routine ScreensTour::Tour() {
    Reach("cover");
    co_await Engine::WaitUntil{[] { return LobbySettled(); }};
    Reach("lobby");
    co_await Engine::WaitForSeconds{settleTime};
    TapLobby();
    // The tour does not set Run itself: the lobby has to react to the tap, which is what this wait
    // proves.
    co_await Engine::WaitUntil{[] { return State() == StateManager::GameStates::Run; }};
    Reach("race");
    StartRace();
    co_await Engine::WaitForSeconds{raceTime};
    // Ends the race before the state changes, so OnUpdate no longer moves bars that have been
    // released.
    EndRace();
    SetState(StateManager::GameStates::Finish);
    co_await Engine::WaitForSeconds{0.25f};
    if (std::shared_ptr<DebriefingController> debriefing = Find<DebriefingController>()) debriefing->Show();
    // With the default settleTime this is 1.75 seconds between Show and the tap on the claim
    // button.
    co_await Engine::WaitForSeconds{0.75f + settleTime};
    Reach("debriefing");
    if (std::shared_ptr<DebriefingController> debriefing = Find<DebriefingController>(); debriefing && debriefing->View())
        TapButton(debriefing->View()->btnClaim.Get());
    co_await Engine::WaitForSeconds{0.5f};
    Reach("claim");
    // The claim has to lead back to the lobby by itself; only then is the state put back to Start
    // for the second race.
    co_await Engine::WaitUntil{[] { return LobbySettled(); }};
    SetState(StateManager::GameStates::Start);  // what a level's stage does once it has loaded
    Reach("lobby");
    co_await Engine::WaitForSeconds{settleTime};
    TapLobby();
    co_await Engine::WaitUntil{[] { return State() == StateManager::GameStates::Run; }};
    Reach("race");
    StartRace();
    co_await Engine::WaitForSeconds{crashTime};
    EndRace();
    SetState(StateManager::GameStates::GameOver);
    Popup("Oops!");
    Reach("crash");
    co_await Engine::WaitForSeconds{2.0f};
    if (std::shared_ptr<GameOverController> gameOver = Find<GameOverController>()) gameOver->Show();
    co_await Engine::WaitForSeconds{0.75f + settleTime};
    Reach("gameover");
    if (std::shared_ptr<GameOverController> gameOver = Find<GameOverController>(); gameOver && gameOver->View())
        TapButton(gameOver->View()->btnRestart.Get());
    co_await Engine::WaitUntil{[] { return LobbySettled(); }};
    SetState(StateManager::GameStates::Start);
    Reach("lobby");
    // Set before the last entry, with no wait in between, so whoever sees "done" in the list also
    // sees IsFinished as true.
    _finished = true;
    Reach("done");
}

// The point lies on the vertical centre line, 320 units under half the root's height: for a height
// of 1920 that is y = 640.
void ScreensTour::TapLobby() {
    if (Engine::UIRoot* root = Engine::FindObjectOfType<Engine::UIRoot>())
        Tap(root->LocalToScreen({0.0f, root->Height() / 2.0f - 320.0f}));  // over the level number: no button there
}

void ScreensTour::TapButton(UIButtonTrigger* aButton) {
    if (aButton) TapWidget(aButton->GetGameObject().GetComponent<Engine::UIWidget>());
}

void ScreensTour::StartRace() {
    // Expects _bars to be empty, as EndRace leaves it: OnUpdate places the bars by their index in
    // the list, so leftovers would shift the new ones.
    _racing = true;
    _raceElapsed = 0.0f;
    if (std::shared_ptr<HealthBarController> bars = Find<HealthBarController>()) {
        _bars.push_back(bars->RequestBar(HealthBarKind::Enemy, "Rex"));
        _bars.push_back(bars->RequestBar(HealthBarKind::Enemy, "Mila"));
    }
    Popup("Awesome!");
    if (std::shared_ptr<InGameController> hud = Find<InGameController>()) hud->SetProgress(0.6f);
    if (std::shared_ptr<FlyingLabelsController> labels = Find<FlyingLabelsController>())
        labels->SpawnLabel(1, RiderPoint(0.0f, 5.0f), LabelKind::Coin, FlyingLabelsController::ValueMode::Add);
    // A drag on the stick: it comes up under the finger and its knob follows.
    if (Engine::UIRoot* root = Engine::FindObjectOfType<Engine::UIRoot>(); root && _script) {
        // Starts 20 frames after the next one and lasts 40: if the next frame is 100, the finger
        // moves from frame 120 to 160, 70 units to the right at the same height.
        const std::int64_t frame = _script->NextFrame() + 20;
        const Engine::Vector2 from = root->LocalToScreen({0.0f, -520.0f});
        const Engine::Vector2 to = root->LocalToScreen({70.0f, -520.0f});
        _script->Drag(frame, frame + 40, from, to);
    }
}

void ScreensTour::EndRace() {
    _racing = false;
    if (std::shared_ptr<HealthBarController> bars = Find<HealthBarController>()) {
        // Each handle is given back before the whole view hides, so the second race can request
        // its bars anew.
        for (int bar : _bars) bars->ReleaseBar(bar);
        bars->Hide();
    }
    // Outside the block above, so the list is emptied even when the controller is gone.
    _bars.clear();
    if (std::shared_ptr<TouchStickController> stick = Find<TouchStickController>()) stick->SetEnable(false).SetVisible(false);
    if (std::shared_ptr<InGameController> hud = Find<InGameController>()) hud->ShowProgressBar(false).ShowRestartButton(false);
}

void ScreensTour::OnUpdate() {
    if (!_racing) return;
    _raceElapsed += Engine::Time::Current().DeltaTime();
    std::shared_ptr<HealthBarController> bars = Find<HealthBarController>();
    if (!bars) return;
    for (std::size_t i = 0; i < _bars.size(); ++i) {
        // The first bar floats 2.2 to the left and 9 ahead at full value; the second 2.4 to the
        // right and 12 ahead at 0.8.
        const float side = i == 0 ? -2.2f : 2.4f;
        bars->UpdateBarWorld(_bars[i], 1.0f - 0.2f * static_cast<float>(i), RiderPoint(side, 9.0f + 3.0f * static_cast<float>(i)));
    }
}

// Measures from the camera: an eye at (0, 6, -10) facing +z with its right along +x gives (2.4, 4,
// 2) for RiderPoint(2.4, 12). Without a main camera the offsets are taken from the world origin at
// height 2.2.
Engine::Vector3 ScreensTour::RiderPoint(float aSide, float aAhead) const {
    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return {aSide, 2.2f, aAhead};
    const Engine::Transform& eye = camera->GetTransform();
    Engine::Vector3 forward = eye.Forward();
    // Dropping the height before normalizing keeps aAhead a level distance; otherwise a camera
    // tilted down would push far points towards the ground.
    forward.y = 0.0f;
    return eye.Position() + forward.Normalized() * aAhead + eye.Right() * aSide + Engine::Vector3{0.0f, -2.0f, 0.0f};
}

void ScreensTour::Reach(const std::string& aScreen) {
    _reached.push_back(aScreen);
    Zelkit::Core::Z::Verbose(Zelkit::Core::Z::Format("{0} at frame {1}", aScreen, Engine::Time::Current().FrameCount()),
                             "ScreensTour");
}

void ScreensTour::Tap(Engine::Vector2 aPixels) {
    // Scheduled on the next frame of the timeline, since the current one may already have been
    // read.
    if (_script) _script->Tap(_script->NextFrame(), aPixels);
}

void ScreensTour::TapWidget(Engine::UIWidget* aWidget) {
    Engine::UIRoot* root = Engine::FindObjectOfType<Engine::UIRoot>();
    if (!aWidget || !root) return;
    // The centre goes from the widget's space to the world and back into the root's space, because
    // LocalToScreen takes root coordinates and the widget may sit under moved or scaled parents.
    const Engine::Vector3 centre = aWidget->GetTransform().TransformPoint(
        {aWidget->LocalRect().Center().x, aWidget->LocalRect().Center().y, 0.0f});
    const Engine::Vector3 local = root->GetTransform().InverseTransformPoint(centre);
    Tap(root->LocalToScreen({local.x, local.y}));
}

} // namespace Velqor
