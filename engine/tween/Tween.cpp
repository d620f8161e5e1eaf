#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Finite.h"
#include "engine/tween/TweenModule.h"

namespace Engine {

namespace {
// Sums of frame steps drift by a few ulps; this much early still counts as on time.
constexpr float kTimeTolerance = 1e-5f;

float NonNegative(float aSeconds) { return std::isfinite(aSeconds) && aSeconds > 0.0f ? aSeconds : 0.0f; }

// aRefusal says why the tween must not run, or is null.
TweenHandle Schedule(TweenHandle aTween, const char* aRefusal) {
    TweenModule* module = TweenModule::Current();
    if (!aRefusal && !module) aRefusal = "the current world has no TweenModule";
    if (aRefusal) {
        Log::Error(std::string("Tween::To: ") + aRefusal + "; the tween does not run");
        aTween->Kill();
        return aTween;
    }
    module->Add(aTween);
    return aTween;
}

template <class T>
const char* Refusal(bool aComplete, T aTo) {
    if (!aComplete) return "a getter and a setter are required";
    if (!IsFinite(aTo)) return "the goal is not a finite number";  // it would write NaN for good
    return nullptr;
}
} // namespace

Tween::Tween(float aDuration) : _duration(NonNegative(aDuration)) {}

TweenHandle Tween::To(FloatGetter aGetter, FloatSetter aSetter, float aTo, float aDuration) {
    const char* refusal = Refusal(aGetter && aSetter, aTo);
    return Schedule(std::make_shared<ValueTween<float>>(std::move(aGetter), std::move(aSetter), aTo, aDuration), refusal);
}

TweenHandle Tween::To(VectorGetter aGetter, VectorSetter aSetter, Vector3 aTo, float aDuration) {
    const char* refusal = Refusal(aGetter && aSetter, aTo);
    return Schedule(std::make_shared<ValueTween<Vector3>>(std::move(aGetter), std::move(aSetter), aTo, aDuration), refusal);
}

TweenHandle Tween::SetEase(Ease aEase) {
    _ease = aEase;
    return shared_from_this();
}

TweenHandle Tween::SetDelay(float aSeconds) {
    if (_state == State::Waiting) _delay = NonNegative(aSeconds);
    return shared_from_this();
}

TweenHandle Tween::OnComplete(Callback aCallback) {
    _onComplete = std::move(aCallback);
    return shared_from_this();
}

TweenHandle Tween::SetTarget(Object& aTarget) {
    _hasTarget = true;
    _target = &aTarget;
    // Components carry no name of their own: their object's names them.
    auto* component = dynamic_cast<Component*>(&aTarget);
    _targetText = component && component->IsAttached()
                      ? component->GetGameObject().Name() + " (" + component->TypeName() + ")"
                      : aTarget.ToString();
    return shared_from_this();
}

void Tween::Kill() {
    if (!IsActive()) return;
    _state = State::Killed;
    _onComplete = nullptr;
}

void Tween::Advance(float aDeltaTime) {
    if (!IsActive()) return;
    if (TargetLost()) {
        Log::Warning("Tween killed: its target " + _targetText + " was destroyed");
        Kill();
        return;
    }
    float step = NonNegative(aDeltaTime);
    if (_state == State::Waiting) {
        _delayElapsed += step;
        if (_delayElapsed + kTimeTolerance < _delay) return;
        // The part of this frame after the delay already counts as running time.
        step = std::max(_delayElapsed - _delay, 0.0f);
        _state = State::Running;
        CaptureStart();
        if (!IsActive()) return;  // the getter killed it
    }
    _elapsed += step;
    bool done = _elapsed + kTimeTolerance >= _duration;
    Apply(Evaluate(_ease, done ? 1.0f : _elapsed / _duration));
    if (!done || !IsActive()) return;  // the setter may have killed it
    _state = State::Completed;
    // Released before it runs, so the tween holds nothing of the caller's afterwards.
    Callback callback = std::move(_onComplete);
    _onComplete = nullptr;
    if (callback) callback();
}

} // namespace Engine
