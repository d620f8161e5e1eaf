#pragma once
// A player made of code, for headless runs, tests and benchmarks: it plays through the real input
// path (a scripted input source it appends to frame by frame), reading the world as a player reads
// the screen. It taps the lobby, holds to ride, lifts to jump the obstacles in its lane (or steers
// into one, when the plan says crash), taps the debriefing's claim and the game-over restart (by
// their objects' names in the view templates), and keeps one log line per race event.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/math/Vector2.h"
#include "game/states/StateManager.h"

namespace Engine {
class GameObject;
class ScriptedInputSource;
class Transform;
class World;
} // namespace Engine

class ObstacleController;
class StageController;

class RaceBot {
public:
    enum class Plan { Finish, Crash };

    // Races follow aPlans in turn (the last one repeats).
    RaceBot(Engine::ScriptedInputSource& aInput, std::vector<Plan> aPlans);

    // Reads the world and queues the input of the frame about to run.
    void BeforeFrame(Engine::World& aWorld);

    const std::vector<std::string>& EventLog() const { return _log; }
    int RacesFinished() const { return _finished; }
    int RacesCrashed() const { return _crashed; }
    // Level loads that reached their start line (a restart counts again).
    int LevelsStarted() const { return _levelsStarted; }
    // A digest of the event log (FNV-1a), for comparing runs.
    std::uint64_t LogHash() const;

    // The button object's centre on the screen in pixels; false when it is not shown.
    static bool ButtonOnScreen(const Engine::GameObject& aButton, Engine::Vector2& aPixels);
    // The active object aName inside the active view object aView under the UI root, or null.
    static Engine::GameObject* FindButton(const std::string& aView, const std::string& aName);

private:
    void Note(std::int64_t aFrame, const std::string& aText);
    // aNewLevel: a level has just been lined up (its stage is new).
    void EnterState(Engine::World& aWorld, StateManager::GameStates aState, std::int64_t aFrame, bool aNewLevel);
    void Ride(Engine::World& aWorld, std::int64_t aFrame);
    // Taps the button aName of the view aView when it is shown; true when it did.
    bool TapButton(const std::string& aView, const std::string& aName, std::int64_t aFrame);
    void Tap(Engine::Vector2 aPixels, std::int64_t aFrame);
    Plan CurrentPlan() const;

    Engine::ScriptedInputSource& _input;
    std::vector<Plan> _plans;
    std::vector<std::string> _log;
    std::vector<Engine::ObjectRef<ObstacleController>> _obstacles;
    Engine::ObjectRef<StageController> _stage;  // the level last seen at its start line
    StateManager::GameStates _state = StateManager::GameStates::Paused;
    bool _seenState = false;
    std::int64_t _stateFrame = 0;   // the frame the current state was entered
    std::int64_t _lastTap = -1000;  // frame of the last tap on a screen
    bool _holding = false;
    bool _wasAirBorne = false;
    std::int64_t _landedFrame = 0;
    Engine::Vector2 _pressAt;
    float _steer = 0.0f;  // finger offset from the press point, in pixels
    int _races = 0;
    int _finished = 0;
    int _crashed = 0;
    int _levelsStarted = 0;
};
