#pragma once
// The race's one global state. Every change is announced through the static OnGameStateChange;
// the manager's own reaction switches the live camera and reports the level's end to analytics.
// It also owns the game's slow motion (the engine's global time scale), ramped on real time.
//
// Listeners of OnGameStateChange must remove themselves when they are destroyed: the event outlives
// every scene object.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/Routine.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldList.h"
#include "framework/core/Event.h"
#include "game/shell/SaveBox.h"
#include "game/shell/Singleton.h"

class StateManager : public Velqor::Singleton<StateManager> {
public:
    enum class GameStates : std::int32_t { GameOver = 0, Paused = 1, Start = 2, Run = 3, Finish = 4 };

    // Raised on every assignment of the state, also when it does not change.
    static inline Zelkit::Event<GameStates> OnGameStateChange;

    // Runs its first frame before the riders', so it hears its own first Start before them.
    static constexpr int kExecutionOrder = -100;

    static void Fields(Engine::FieldList<StateManager>& aFields);

    GameStates GameState() const { return _gameState; }
    void SetGameState(GameStates aState);
    bool SlowTimeInAction() const { return _slowTimeInAction; }

    // Moves the time scale to aTargetTime over aDuration seconds of real time; 1 restores normal
    // speed at once. A request while a ramp runs is ignored.
    void SetTime(float aTargetTime, float aDuration);
    // A short slow-motion hit: scale 0.1 at once, normal again after 0.2 s of scaled time.
    void TimeFeedback();
    void ResetTime();

    void GameStateHandler(GameStates aTargetState);

    int ExecutionOrder() const override { return kExecutionOrder; }
    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::Routine StartSlowTime(float aTargetTime, float aDuration);
    void TrackGameStarted();
    // Reports a completed (true) or failed level with the displayed level number.
    void TrackLevelResult(bool aCompleted);
    static void SwitchCamera(std::string_view aName);

    GameStates _gameState = GameStates::GameOver;
    bool _slowTimeInAction = false;
    bool _subscribed = false;
    Velqor::SaveBox _saveBox;
};

template <>
struct Engine::EnumNames<StateManager::GameStates> {
    using GameStates = StateManager::GameStates;
    static constexpr std::array<std::pair<GameStates, std::string_view>, 5> entries{{{GameStates::GameOver, "GameOver"},
                                                                                     {GameStates::Paused, "Paused"},
                                                                                     {GameStates::Start, "Start"},
                                                                                     {GameStates::Run, "Run"},
                                                                                     {GameStates::Finish, "Finish"}}};
};
