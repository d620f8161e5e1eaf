/*
 * Ties the live camera, the level reports and the global time scale to one component. SetGameState
 * stores the state and raises the event; GameStateHandler, subscribed in OnStart, answers by
 * picking a camera and, at the end of a level, reporting the result. Slow motion runs apart from
 * the states: SetTime starts a routine, and ResetTime stops it and restores normal speed.
 */
#include "game/states/StateManager.h"

#include "engine/core/Time.h"
#include "framework/logging/Z.h"
#include "game/cameras/CameraManager.h"
#include "game/services/StatsWrapper.h"

void StateManager::Fields(Engine::FieldList<StateManager>& aFields) { aFields.Add("gameState", &StateManager::_gameState); }

void StateManager::SetGameState(GameStates aState) {
    // Stored first, so a listener that asks GameState() during the event already gets the new
    // value.
    _gameState = aState;
    OnGameStateChange.Invoke(aState);
}

void StateManager::OnStart() {
    // Subscribing comes before the first SetGameState, or the opening Start would not select
    // startCam.
    OnGameStateChange.Add(this, &StateManager::GameStateHandler);
    _subscribed = true;
    SetGameState(GameStates::Start);
    TrackGameStarted();
}

void StateManager::OnDestroy() {
    if (_subscribed) OnGameStateChange.Remove(this, &StateManager::GameStateHandler);
    _subscribed = false;
}

void StateManager::GameStateHandler(GameStates aTargetState) {
    switch (aTargetState) {
    case GameStates::GameOver:
        TrackLevelResult(false);
        SwitchCamera("gameOverCam");
        break;
    case GameStates::Start:
        SwitchCamera("startCam");
        break;
    case GameStates::Run:
        SwitchCamera("gameCam");
        break;
    case GameStates::Finish:
        TrackLevelResult(true);
        SwitchCamera("finishCam");
        break;
    case GameStates::Paused:
        break;
    }
}

void StateManager::SwitchCamera(std::string_view aName) {
    CameraManager* cameras = CameraManager::Instance();
    if (!cameras) {
        Zelkit::Core::Z::Assert(true, "No CameraManager in the loaded scenes: the live camera stays as it is.",
                                "StateManager");
        return;
    }
    cameras->SetLive(aName);
}

void StateManager::SetTime(float aTargetTime, float aDuration) {
    if (aTargetTime == 1.0f) {
        ResetTime();
        return;
    }
    if (_slowTimeInAction) return;
    StartRoutine(StartSlowTime(aTargetTime, aDuration));
}

void StateManager::TimeFeedback() {
    SetTime(0.1f, 0.0f);
    Invoke("ResetTime", [this] { ResetTime(); }, 0.2f);
}

void StateManager::ResetTime() {
    // A ramp left running would overwrite the scale on its next frame. Once stopped it does not
    // reach its last line, so the flag is cleared here.
    StopAllRoutines();
    _slowTimeInAction = false;
    Engine::Time::Current().SetTimeScale(1.0f);
}

Engine::Routine StateManager::StartSlowTime(float aTargetTime, float aDuration) {
    _slowTimeInAction = true;
    Engine::Time& time = Engine::Time::Current();
    float elapsed = 0.0f;
    // Halfway to a target of 0.1, t is 0.5 and the scale is 1 - 0.9 * 0.5 = 0.55. A duration of 0
    // skips the loop and sets the target at once.
    while (elapsed < aDuration) {
        const float t = std::clamp(elapsed / aDuration, 0.0f, 1.0f);
        time.SetTimeScale(1.0f + (aTargetTime - 1.0f) * t);
        co_await Engine::NextFrame{};
        elapsed += time.UnscaledDeltaTime();
    }
    time.SetTimeScale(aTargetTime);
    _slowTimeInAction = false;
}

void StateManager::TrackGameStarted() { Velqor::StatsWrapper::Track(Velqor::TrackId::GameStarted); }

void StateManager::TrackLevelResult(bool aCompleted) {
    // A fresh record, so missing keys read as defaults and not as values left from an earlier
    // report.
    _saveBox = Velqor::SaveBox();
    Velqor::SaveBoxLoader::Load(_saveBox);
    Velqor::StatsWrapper::Track(aCompleted ? Velqor::TrackId::LevelCompleted : Velqor::TrackId::LevelFailed, "level",
                                _saveBox.displayLevelIndex);
}
