/*
 * Bounds the clock settings and finds the current world's clocks.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/World.h"

namespace Engine {

// With a step of zero, ConsumeFixedStep would subtract nothing and keep returning true.
void Time::SetFixedDeltaTime(float aSeconds) { _fixedDeltaTime = std::max(aSeconds, 0.0001f); }

void Time::SetTimeScale(float aScale) { _timeScale = std::max(aScale, 0.0f); }

Time& Time::Current() { return World::Current().GetTime(); }

} // namespace Engine
