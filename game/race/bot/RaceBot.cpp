/*
 * Plays the game through scripted touches and keeps a log of what happened. BeforeFrame reads the
 * game state: a change goes to EnterState, which counts results, collects the obstacles and writes
 * the log, while an unchanged state gets its action, a lobby tap, a button tap or a step of Ride.
 * Ride keeps a finger down and either steers into obstacles or lifts it to jump, depending on the
 * current plan. _holding, _pressAt and _steer describe that finger and have to match the events
 * sent to the input source.
 */
#include "game/race/bot/RaceBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/path/PathFollower.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"
#include "game/race/movement/MoveBase.h"
#include "game/race/riders/PlayerController.h"
#include "game/race/stage/StageController.h"
#include "game/race/track/ObstacleController.h"
#include "game/shell/LevelManager.h"
#include "framework/utils/IdText.h"

namespace {

using GameStates = StateManager::GameStates;

constexpr float kLane = 6.0f;           // an obstacle this close sideways is in the way
constexpr float kSteerPixels = 160.0f;  // a finger this far from its press point steers fully
// The pause between two taps on the lobby or a button, which gives the screen time to react before
// it is tapped again.
constexpr std::int64_t kRetapFrames = 60;

// Two decimals keep the log short: 12.346 becomes "12.35". snprintf cuts a longer number to the 31
// characters that fit.
std::string Fixed(float aValue) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", aValue);
    return text;
}

Engine::Vector2 ScreenCentre(const Engine::World& aWorld) {
    return {aWorld.ScreenWidth() * 0.5f, aWorld.ScreenHeight() * 0.5f};
}

// The holder is the part that moves sideways, so its position counts; an obstacle without one
// stands for itself.
Engine::Transform* ObstacleBody(ObstacleController& aObstacle) {
    Engine::Transform* holder = aObstacle.obstacleHolder.Get();
    return holder ? holder : &aObstacle.GetTransform();
}

// The first object at or below aRoot named aName (or a copy of aName) that is active in the hierarchy.
Engine::GameObject* FindActive(Engine::GameObject& aRoot, const std::string& aName) {
    Engine::GameObject* found = nullptr;
    aRoot.VisitSubtree(false, [&](const Engine::GameObject& aObject) {
        if (aObject.Name() == aName || aObject.Name() == aName + "(Clone)") found = const_cast<Engine::GameObject*>(&aObject);
        // Returning false ends the visit at the first match.
        return found == nullptr;
    });
    return found;
}

} // namespace

RaceBot::RaceBot(Engine::ScriptedInputSource& aInput, std::vector<Plan> aPlans) : _input(aInput), _plans(std::move(aPlans)) {
    // CurrentPlan subtracts one from the size, so the list must never be empty.
    if (_plans.empty()) _plans.push_back(Plan::Finish);
}

// The last plan repeats once the list is used up: with {Crash, Finish} the first race crashes and
// all later ones aim to finish.
RaceBot::Plan RaceBot::CurrentPlan() const { return _plans[std::min<std::size_t>(_races, _plans.size() - 1)]; }

std::uint64_t RaceBot::LogHash() const {
    std::uint64_t hash = 1469598103934665603ull;
    // The newline added to each line separates them, so the lines "ab", "c" hash other bytes than
    // "a", "bc".
    for (const std::string& line : _log)
        for (unsigned char c : line + "\n") hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

void RaceBot::Note(std::int64_t aFrame, const std::string& aText) { _log.push_back("frame " + std::to_string(aFrame) + ": " + aText); }

// True only for a button a player could press now: active, enabled, below a UIRoot and at least
// half opaque, which leaves out views that are still fading in. aPixels is written only when the
// result is true.
bool RaceBot::ButtonOnScreen(const Engine::GameObject& aButton, Engine::Vector2& aPixels) {
    if (!aButton.ActiveInHierarchy()) return false;
    const auto* button = aButton.GetComponent<Engine::UIButton>();
    const auto* widget = aButton.GetComponent<Engine::UIWidget>();
    const auto* root = aButton.GetComponentInParent<Engine::UIRoot>();
    if (!button || !button->Enabled() || !button->IsEnabled() || !widget || !root) return false;
    if (widget->EffectiveAlpha() < 0.5f) return false;
    Engine::Rect rect = widget->LocalRect();
    Engine::Vector3 centre = aButton.GetTransform().TransformPoint({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f, 0.0f});
    Engine::Vector3 local = root->GetTransform().InverseTransformPoint(centre);
    aPixels = root->LocalToScreen({local.x, local.y});
    return true;
}

void RaceBot::Tap(Engine::Vector2 aPixels, std::int64_t aFrame) {
    // A press and a release on separate frames, as a finger does.
    _input.Press(aFrame, aPixels);
    _input.Release(aFrame + 2, aPixels);
    _lastTap = aFrame;
}

Engine::GameObject* RaceBot::FindButton(const std::string& aView, const std::string& aName) {
    auto* root = Engine::FindObjectOfType<Engine::UIRoot>();
    Engine::GameObject* view = root ? FindActive(root->GetGameObject(), aView) : nullptr;
    return view ? FindActive(*view, aName) : nullptr;
}

bool RaceBot::TapButton(const std::string& aView, const std::string& aName, std::int64_t aFrame) {
    // Checked before the search, so the frame-by-frame calls from BeforeFrame cost little during
    // the pause.
    if (aFrame - _lastTap < kRetapFrames) return false;
    Engine::GameObject* button = FindButton(aView, aName);
    Engine::Vector2 pixels;
    if (!button || !ButtonOnScreen(*button, pixels)) return false;
    Tap(pixels, aFrame);
    Note(aFrame, "tap " + aView + "/" + aName);
    return true;
}

void RaceBot::EnterState(Engine::World& aWorld, GameStates aState, std::int64_t aFrame, bool aNewLevel) {
    // Has to be read before _state is overwritten: the counters below count only a direct step
    // from Run to Finish or GameOver.
    bool raced = _state == GameStates::Run;
    _state = aState;
    _seenState = true;
    _stateFrame = aFrame;
    std::string text = "state " + Zelkit::Utils::IdText(aState);
    if (aState == GameStates::Run) {
        // The loader names the level once its load is complete, after the line-up.
        auto* levels = Engine::FindObjectOfType<Velqor::LevelManager>();
        text += " level " + (levels ? levels->LastScene() : std::string("?"));
    }
    if (aState == GameStates::Start && aNewLevel) {
        ++_levelsStarted;
        text += " (level loaded)";
    }
    // Obstacles of the previous level are dropped and the list is built again on each entry into
    // Run. Their x and z go into the log, so a different layout also changes LogHash.
    if (aState == GameStates::Run) {
        // Placed by now: the track objects took their places and lanes while the level started.
        _obstacles.clear();
        for (const auto& scene : aWorld.Scenes())
            if (scene->IsLoaded())
                for (Engine::GameObject* root : scene->RootObjects())
                    for (ObstacleController* obstacle : root->GetComponentsInChildren<ObstacleController>())
                        _obstacles.emplace_back(obstacle);
        text += " obstacles";
        for (const auto& obstacle : _obstacles) {
            Engine::Vector3 at = ObstacleBody(*obstacle.Get())->Position();
            text += " " + Fixed(at.x) + ":" + Fixed(at.z);
        }
    }
    if (raced && aState == GameStates::Finish) ++_finished;
    if (raced && aState == GameStates::GameOver) ++_crashed;
    // _races selects the plan, so from here on CurrentPlan returns the one for the next race.
    if (raced && (aState == GameStates::Finish || aState == GameStates::GameOver)) ++_races;
    if (auto* player = Engine::FindObjectOfType<PlayerController>()) {
        if (MoveBase* move = player->movement.Get()) text += " at z " + Fixed(move->GetTransform().Position().z);
    }
    Note(aFrame, text);
}

void RaceBot::BeforeFrame(Engine::World& aWorld) {
    std::int64_t frame = _input.NextFrame();
    StateManager* states = StateManager::Instance();
    if (!states) return;
    GameStates state = states->GameState();
    // A new level enters Start again while the state may already read Start.
    StageController* stage = StageController::Instance();
    // Compares the stage with the one remembered from earlier frames, so a level that replaces
    // another is noticed even if the state value stays the same.
    bool newLevel = stage && stage != _stage.Get();
    if (newLevel) _stage.Reset(stage);
    if (!_seenState && state == GameStates::GameOver) return;  // the state manager has not started yet
    if (!_seenState || state != _state || (newLevel && state == GameStates::Start)) {
        if (_holding) {
            // Lifts the finger where it was last steered to, so a hold from the race does not
            // reach into the next screen.
            _input.Release(frame, _pressAt + Engine::Vector2{_steer, 0.0f});
            _holding = false;
        }
        EnterState(aWorld, state, frame, newLevel);
        // The new state's own action starts on a later call, never on the frame of the change.
        return;
    }
    switch (state) {
    case GameStates::Start:
        // The lobby waits for a tap on the stick's whole-screen area once the cover is gone.
        if (frame - _stateFrame >= 45 && frame - _lastTap >= kRetapFrames) Tap(ScreenCentre(aWorld), frame);
        break;
    case GameStates::Run: Ride(aWorld, frame); break;
    case GameStates::Finish:
        // From 30 frames on this is tried on every call, and fails harmlessly until the view is up
        // and its button can be pressed.
        if (frame - _stateFrame >= 30) TapButton("DebriefingView", "BtnClaim", frame);
        break;
    case GameStates::GameOver:
        if (frame - _stateFrame >= 150) TapButton("GameOverView", "BtnRestart", frame);
        break;
    case GameStates::Paused: break;
    }
}

void RaceBot::Ride(Engine::World& aWorld, std::int64_t aFrame) {
    auto* player = Engine::FindObjectOfType<PlayerController>();
    MoveBase* move = player ? player->movement.Get() : nullptr;
    if (!move) return;
    Engine::Vector3 me = move->GetTransform().Position();
    Engine::PathFollower* follower = move->pathFollower.Get();
    // Used only for the look-ahead below; 10 stands in when there is no follower.
    float speed = follower ? follower->speed : 10.0f;
    bool airBorne = move->AirBorne();
    // Marks the frame in which the rider touches down; the press rule at the end counts from it.
    if (_wasAirBorne && !airBorne) _landedFrame = aFrame;
    _wasAirBorne = airBorne;

    // The nearest obstacle ahead, and whether one is about to be in the way.
    Engine::Vector3 next;
    bool any = false;
    bool inTheWay = false;
    for (const auto& ref : _obstacles) {
        ObstacleController* obstacle = ref.Get();
        if (!obstacle) continue;
        Engine::Vector3 at = ObstacleBody(*obstacle)->Position();
        float ahead = at.z - me.z;
        // Obstacles behind the rider or within half a unit ahead can no longer be avoided and are
        // ignored.
        if (ahead <= 0.5f) continue;
        if (!any || ahead < next.z - me.z) next = at;
        any = true;
        // Looks at every obstacle in range, not just the nearest. At speed 10 the range is 10 *
        // 0.3 + 4 = 7 units ahead, so one 6 ahead and 5 to the side is in the way, and one 8 ahead
        // is not yet.
        inTheWay = inTheWay || (ahead < speed * 0.3f + 4.0f && std::abs(at.x - me.x) < kLane);
    }

    if (CurrentPlan() == Plan::Crash) {
        // Steer into the next obstacle's lane and never jump.
        float wanted = any ? std::clamp((next.x - me.x) * 40.0f, -kSteerPixels, kSteerPixels) : 0.0f;
        // The first call only presses; steering follows from the next one. The finger moves 40
        // pixels per unit of sideways distance, so 2 units give 80 and 5 units are clamped from
        // 200 to 160. Changes of a pixel or less are not sent.
        if (!_holding) {
            _pressAt = ScreenCentre(aWorld);
            _input.Press(aFrame, _pressAt);
            _holding = true;
            _steer = 0.0f;
        } else if (std::abs(wanted - _steer) > 1.0f) {
            _steer = wanted;
            _input.Move(aFrame, _pressAt + Engine::Vector2{_steer, 0.0f});
        }
        return;
    }
    // Lifting the finger is what makes the rider jump, so it happens only on the ground with an
    // obstacle in range.
    if (_holding && inTheWay && !airBorne) {
        _input.Release(aFrame, _pressAt);
        _holding = false;
        Note(aFrame, "jump at z " + Fixed(me.z));
        return;
    }
    // Just landed with an obstacle close ahead: press now, the next frame lifts for the jump.
    bool hurry = inTheWay && !airBorne;
    // After a landing at frame 200 the finger normally goes down at 202 or later. The three frames
    // since the last tap let the release that Tap schedules two frames after its press come first.
    // With an obstacle close, both waits are skipped.
    if (!_holding && !airBorne && (hurry || (aFrame - _landedFrame >= 2 && aFrame - _lastTap >= 3))) {
        _pressAt = ScreenCentre(aWorld);
        _input.Press(aFrame, _pressAt);
        _holding = true;
        _steer = 0.0f;
        // Counts as a tap, so TapButton also keeps its pause after this press.
        _lastTap = aFrame;
    }
}
