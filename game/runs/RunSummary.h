#pragma once
// What one run of the game amounted to, told from the game's own state as it plays: the levels it
// played, finished and crashed, the coins saved, the frames run, and a digest of the race as it
// went (every rider's pose, the saved progress and the game state at each change of state and
// every half second of frames). Two runs with the same seed and input give the same line; the
// wall clock plays no part in it.
#include <cstdint>
#include <string>

#include "engine/core/ObjectRef.h"
#include "game/states/StateManager.h"

namespace Engine {
class World;
} // namespace Engine

class StageController;

class RunSummary {
public:
    // Reads the world as it stands before its next frame (the state the last frame left).
    void BeforeFrame(Engine::World& aWorld);
    // Takes in the state the run ended in; call once after the run.
    void Finish(Engine::World& aWorld);

    // Levels that reached their start line (a restart counts again).
    int LevelsPlayed() const { return _levelsPlayed; }
    int RacesFinished() const { return _finished; }
    int RacesCrashed() const { return _crashed; }
    std::int64_t Frames() const { return _frames; }
    std::uint64_t Hash() const { return _hash; }

    // "levels 3, finished 3, crashed 0, coins 750, frames 4321, hash 0123456789abcdef"
    std::string Line() const;

private:
    void Mix(std::uint64_t aValue);
    void MixFloat(float aValue);
    void MixRiders(Engine::World& aWorld);
    void MixProgress();

    std::uint64_t _hash = 14695981039346656037ull;  // FNV-1a offset basis
    StateManager::GameStates _state = StateManager::GameStates::Paused;
    bool _seenState = false;
    Engine::ObjectRef<StageController> _stage;  // the level last seen
    std::int64_t _frames = 0;
    int _levelsPlayed = 0;
    int _finished = 0;
    int _crashed = 0;
    int _coins = 0;
};
