/*
 * Folds the run into one 64-bit hash while counting levels, finishes and crashes. BeforeFrame
 * compares the current state and stage with those it saw last: a change mixes in frame number,
 * state, progress and poses, while an unchanged state adds poses only at intervals. The hash
 * depends on the order of its input, so moving, adding or dropping a Mix call changes it for the
 * same race.
 */
#include "game/runs/RunSummary.h"

#include <bit>
#include <cstdio>

#include "engine/core/World.h"
#include "game/race/movement/MoveBase.h"
#include "game/race/riders/CharControllerBase.h"
#include "game/race/stage/StageController.h"
#include "game/shell/SaveBox.h"

namespace {
constexpr std::int64_t kPoseEveryFrames = 30;
} // namespace

// Takes the low byte first by shifting, so the machine's byte order does not matter. All eight
// bytes go in, even for small values.
void RunSummary::Mix(std::uint64_t aValue) {
    for (int i = 0; i < 8; ++i) {
        _hash ^= (aValue >> (8 * i)) & 0xffu;
        _hash *= 1099511628211ull;  // FNV-1a prime
    }
}

// Hashes the bit pattern, so even 0.0 and -0.0 count as different.
void RunSummary::MixFloat(float aValue) {
    Mix(std::bit_cast<std::uint32_t>(aValue));
}

// Every rider's board, in scene order: where it is and which way it faces, to the last bit.
void RunSummary::MixRiders(Engine::World& aWorld) {
    for (const auto& scene : aWorld.Scenes()) {
        if (!scene->IsLoaded()) continue;
        for (Engine::GameObject* root : scene->RootObjects())
            for (CharControllerBase* rider : root->GetComponentsInChildren<CharControllerBase>()) {
                MoveBase* move = rider->movement.Get();
                if (!move) continue;
                const Engine::Transform& transform = move->GetTransform();
                Engine::Vector3 at = transform.Position();
                Engine::Quaternion facing = transform.Rotation();
                for (float value : {at.x, at.y, at.z, facing.x, facing.y, facing.z, facing.w}) MixFloat(value);
            }
    }
}

void RunSummary::MixProgress() {
    Velqor::SaveBox saved = Velqor::SaveBoxLoader::Load();
    // Also refreshes the coin count that Line prints.
    _coins = saved.coins;
    Mix(static_cast<std::uint64_t>(saved.levelIndex));
    Mix(static_cast<std::uint64_t>(saved.displayLevelIndex));
    Mix(static_cast<std::uint64_t>(saved.coins));
}

void RunSummary::BeforeFrame(Engine::World& aWorld) {
    using GameStates = StateManager::GameStates;
    _frames = aWorld.GetTime().FrameCount();
    StateManager* states = StateManager::Instance();
    if (!states) return;
    GameStates state = states->GameState();
    // A new level enters Start again while the state may already read Start.
    StageController* stage = StageController::Instance();
    bool newLevel = stage && stage != _stage.Get();
    if (newLevel) _stage.Reset(stage);
    if (!_seenState && state == GameStates::GameOver) return;  // the state manager has not started yet

    if (!_seenState || state != _state || (newLevel && state == GameStates::Start)) {
        // _state still holds the previous state here. It begins as Paused, so the first sighting
        // counts neither a finish nor a crash.
        bool raced = _state == GameStates::Run;
        if (state == GameStates::Start && newLevel) ++_levelsPlayed;
        if (raced && state == GameStates::Finish) ++_finished;
        if (raced && state == GameStates::GameOver) ++_crashed;
        _state = state;
        _seenState = true;
        Mix(static_cast<std::uint64_t>(_frames));
        Mix(static_cast<std::uint64_t>(state));
        MixProgress();
        MixRiders(aWorld);
        return;
    }
    if (_frames % kPoseEveryFrames == 0) MixRiders(aWorld);
}

// Mixes progress and poses once more whatever BeforeFrame did: a run ending at frame 4321 without
// a state change would otherwise leave its last poses out, as 4321 is no multiple of 30.
void RunSummary::Finish(Engine::World& aWorld) {
    BeforeFrame(aWorld);
    MixProgress();
    MixRiders(aWorld);
}

std::string RunSummary::Line() const {
    char line[160];
    std::snprintf(line, sizeof line, "levels %d, finished %d, crashed %d, coins %d, frames %lld, hash %016llx", _levelsPlayed,
                  _finished, _crashed, _coins, static_cast<long long>(_frames), static_cast<unsigned long long>(_hash));
    return line;
}
