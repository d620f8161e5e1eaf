#pragma once
// A tween moves a float or a Vector3 towards a goal over a duration, through a getter and a setter,
// shaped by an ease. The value it starts from is read when it starts running (after its delay). The
// world's TweenModule owns it and advances it once a frame in scaled time until it completes or is
// killed; the caller keeps a TweenHandle.
#include <functional>

#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

namespace Engine::Tween {

using Callback = TweenCallback;
using FloatGetter = std::function<float()>;
using FloatSetter = std::function<void(float)>;
using VectorGetter = std::function<Vector3()>;
using VectorSetter = std::function<void(Vector3)>;

// Starts a tween on the current world's TweenModule, from the getter's value towards aTo over
// aDuration seconds of scaled time. Without a getter and a setter, with a goal that is not finite
// or without a module, it reports an error and returns a handle of no tween.
TweenHandle To(FloatGetter aGetter, FloatSetter aSetter, float aTo, float aDuration);
TweenHandle To(VectorGetter aGetter, VectorSetter aSetter, Vector3 aTo, float aDuration);

} // namespace Engine::Tween
