/*
 * Moves one pooled coin through its states by adding up frame times. Spawn rolls the random scale,
 * delay, scatter point and pause once, and UpdateLogic then counts those values down and blends
 * the position from start to wait place to target. Reaching Finish changes nothing more here: the
 * owner has to see that state and call Free.
 */
#include "game/ui/FlyingCoins/FlyingCoin.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/scene/FieldList.h"
#include "game/ui/widgets/UIWidgetExtension.h"

namespace Velqor {

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kFadeInDuration = 0.25f;
} // namespace

void FlyingCoin::Fields(Engine::FieldList<FlyingCoin>& aFields) {
    aFields.Add("randomScale", &FlyingCoin::randomScale)
        .Add("spawnDelay", &FlyingCoin::spawnDelay)
        .Add("spawnRandomness", &FlyingCoin::spawnRandomness)
        .Add("spawnAngle", &FlyingCoin::spawnAngle)
        .Add("spawnDistance", &FlyingCoin::spawnDistance)
        .Add("spawnDuration", &FlyingCoin::spawnDuration)
        .Add("spawnCurve", &FlyingCoin::spawnCurve)
        .Add("waitTime", &FlyingCoin::waitTime)
        .Add("waitTimeRandomness", &FlyingCoin::waitTimeRandomness)
        .Add("flyingDuration", &FlyingCoin::flyingDuration)
        .Add("flyCurve", &FlyingCoin::flyCurve);
}

void FlyingCoin::OnCreate() {
    UIElement::OnCreate();
    Free();
}

void FlyingCoin::Spawn(Engine::Vector3 aPosition, Engine::Vector3 aTarget) {
    GetGameObject().SetActive(true);
    _initialPos = aPosition;
    _targetPlace = aTarget;
    GetTransform().SetLocalPosition(aPosition);
    const float scale = randomScale.x + Engine::Random::Value() * (randomScale.y - randomScale.x);
    GetTransform().SetLocalScale({scale, scale, scale});
    _isFree = false;
    // Maps a Value() between 0 and 1 to a spread of -1 to 1, so the defaults give a delay from
    // 0.05 to 0.25 seconds.
    _delay = spawnDelay + (2.0f * Engine::Random::Value() - 1.0f) * spawnRandomness;
    const float angle = Engine::Random::Value() * spawnAngle * kDegToRad;
    const float distance = spawnDistance.x + Engine::Random::Value() * (spawnDistance.y - spawnDistance.x);
    // The angle is in radians here: 90 degrees at distance 10 puts the wait place 10 units above
    // the start.
    _waitPlace = {_initialPos.x + distance * std::cos(angle), _initialPos.y + distance * std::sin(angle), 0.0f};
    _waitTime = waitTime + (2.0f * Engine::Random::Value() - 1.0f) * waitTimeRandomness;
    // A reused coin still has the previous state of its last run; without this reset the
    // controller would miss its next take-off.
    _currentState = _prevState = State::Delay;
    _tweenAlpha.Kill();
    SetAlpha(0.0f);
    _spawnTime = _flyTime = 0.0f;
}

float FlyingCoin::Progress(const Engine::AnimationCurve& aCurve, float aElapsed, float aDuration, TemplateFault& aFault) {
    aFault.Check(aDuration <= 0.0f || aCurve.Empty(),
                 "FlyingCoin: a move needs a positive duration and a curve with keys.",
                 this);
    return aCurve.Evaluate(ElapsedShare(aElapsed, aDuration));
}

// Factor 0 gives aFrom and 1 gives aTo; 0.25 between x 0 and x 20 gives 5. The factor is not
// clamped here, so a curve above 1 overshoots.
void FlyingCoin::Place(Engine::Vector3 aFrom, Engine::Vector3 aTo, float aFactor) {
    GetTransform().SetLocalPosition(
        {aFactor * aTo.x + (1.0f - aFactor) * aFrom.x, aFactor * aTo.y + (1.0f - aFactor) * aFrom.y, 0.0f});
}

void FlyingCoin::UpdateLogic(float aDeltaTime) {
    switch (_currentState) {
    case State::Delay:
        _delay -= aDeltaTime;
        // A call handles one state, so time left over from the delay is not carried into the move.
        if (_delay <= 0.0f) {
            _currentState = State::Spawn;
            _tweenAlpha.Kill();
            if (Engine::UIWidget* widget = Widget())
                _tweenAlpha = UIWidgetExtension::DoAlpha(*widget, 1.0f, kFadeInDuration).SetEase(Engine::Ease::OutSine);
        }
        break;
    case State::Spawn:
        _spawnTime += aDeltaTime;
        Place(_initialPos, _waitPlace, Progress(spawnCurve, _spawnTime, spawnDuration, _badSpawn));
        // The move is placed before this test, and a duration of zero or less leaves the state
        // after one update.
        if (_spawnTime > spawnDuration || spawnDuration <= 0.0f) _currentState = State::Wait;
        break;
    case State::Wait:
        _waitTime -= aDeltaTime;
        if (_waitTime <= 0.0f) _currentState = State::Fly;
        break;
    case State::Fly:
        _flyTime += aDeltaTime;
        Place(_waitPlace, _targetPlace, Progress(flyCurve, _flyTime, flyingDuration, _badFlight));
        if (_flyTime > flyingDuration || flyingDuration <= 0.0f) _currentState = State::Finish;
        break;
    case State::Finish:
        break;
    }
}

void FlyingCoin::Free() {
    _tweenAlpha.Kill();
    GetGameObject().SetActive(false);
    _isFree = true;
}

} // namespace Velqor
