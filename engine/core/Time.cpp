#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/World.h"

namespace Engine {

void Time::BeginFrame(double aRealSeconds) {
    float real = static_cast<float>(std::clamp(aRealSeconds, 0.0, static_cast<double>(_maximumDeltaTime)));
    _unscaledDeltaTime = real;
    _deltaTime = real * _timeScale;
    // The real clock counts all of the time, also what the clamp left out of the step.
    _realtime += std::max(aRealSeconds, 0.0);
    _time += _deltaTime;
    _fixedAccumulator += _deltaTime;
    ++_frameCount;
}

bool Time::ConsumeFixedStep() {
    // A small tolerance keeps a frame of exactly one step from drifting into zero steps.
    if (_fixedAccumulator + 1e-7 < _fixedDeltaTime) return false;
    _fixedAccumulator -= _fixedDeltaTime;
    _fixedTime += _fixedDeltaTime;
    return true;
}

void Time::SetFixedDeltaTime(float aSeconds) { _fixedDeltaTime = std::max(aSeconds, 0.0001f); }

void Time::SetTimeScale(float aScale) { _timeScale = std::max(aScale, 0.0f); }

Time& Time::Current() { return World::Current().GetTime(); }

} // namespace Engine
