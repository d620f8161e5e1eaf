#pragma once
// One coin of the reward burst: it waits a little, scatters from the burst's origin, pauses and
// flies to the target, each coin on its own random timing. Its object also carries a ZelEntity, so
// the coins of a running burst form a node list that the controller advances every frame.
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "game/ui/screens/UIElement.h"
#include "game/ui/widgets/TemplateFault.h"

namespace Engine {
template <class T>
class FieldList;
}

namespace Velqor {

class FlyingCoin : public UIElement {
public:
    enum class State { Delay = 0, Spawn = 1, Wait = 2, Fly = 3, Finish = 4 };

    Engine::Vector2 randomScale{0.5f, 1.0f};
    float spawnDelay = 0.15f;
    float spawnRandomness = 0.1f;
    float spawnAngle = 360.0f;
    Engine::Vector2 spawnDistance{5.0f, 20.0f};
    float spawnDuration = 1.0f;
    Engine::AnimationCurve spawnCurve;
    float waitTime = 0.25f;
    float waitTimeRandomness = 0.2f;
    float flyingDuration = 5.0f;
    Engine::AnimationCurve flyCurve;

    static void Fields(Engine::FieldList<FlyingCoin>& aFields);

    bool IsFree() const { return _isFree; }
    State CurrentState() const { return _currentState; }
    State PrevState() const { return _prevState; }
    void SetPrevState(State aState) { _prevState = aState; }

    // Starts the coin at aPosition towards aTarget (UI positions in its parent's space).
    void Spawn(Engine::Vector3 aPosition, Engine::Vector3 aTarget);
    void UpdateLogic(float aDeltaTime);
    // Back to the pool: deactivated and free.
    void Free();

    void OnCreate() override;

private:
    // The blend factor of a move aElapsed seconds into aDuration along aCurve.
    float Progress(const Engine::AnimationCurve& aCurve, float aElapsed, float aDuration, TemplateFault& aFault);
    void Place(Engine::Vector3 aFrom, Engine::Vector3 aTo, float aFactor);

    float _delay = 0.0f;
    Engine::Vector3 _initialPos;
    Engine::Vector3 _targetPlace;
    Engine::Vector3 _waitPlace;
    float _waitTime = 0.0f;
    float _spawnTime = 0.0f;
    float _flyTime = 0.0f;
    bool _isFree = true;
    State _currentState = State::Delay;
    State _prevState = State::Delay;
    Engine::TweenHandle _tweenAlpha;
    TemplateFault _badSpawn;
    TemplateFault _badFlight;
};

} // namespace Velqor
