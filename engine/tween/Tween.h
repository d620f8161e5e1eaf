#pragma once
// A tween moves a value towards a goal over a duration, through a getter and a setter, shaped by
// an ease. The value it starts from is read when it starts running (after its delay). The world's
// TweenModule advances it once a frame in scaled time until it completes or is killed; a finished
// or killed tween is released by the module, and its handle then only reads inactive.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"

namespace Engine {

class Tween;
// Nullable. Each tween is its own object, so a handle never reaches another tween.
using TweenHandle = std::shared_ptr<Tween>;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;
    using FloatGetter = std::function<float()>;
    using FloatSetter = std::function<void(float)>;
    using VectorGetter = std::function<Vector3()>;
    using VectorSetter = std::function<void(Vector3)>;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Start a tween on the current world's TweenModule, from the getter's value towards aTo over
    // aDuration seconds of scaled time.
    static TweenHandle To(FloatGetter aGetter, FloatSetter aSetter, float aTo, float aDuration);
    static TweenHandle To(VectorGetter aGetter, VectorSetter aSetter, Vector3 aTo, float aDuration);

    // Chainable configuration.
    TweenHandle SetEase(Ease aEase);
    // Seconds of scaled time to wait before running; has no effect once the tween has started.
    TweenHandle SetDelay(float aSeconds);
    // Runs once, from the tween update, when the tween completes; never when it is killed.
    TweenHandle OnComplete(Callback aCallback);
    // The object the tween animates: once it is destroyed, the tween is killed before it writes
    // again, with a warning naming the object.
    TweenHandle SetTarget(Object& aTarget);

    // Stops the tween where it is, without completing it: the value stays, no callback runs.
    // Does nothing to a tween that already completed or was killed.
    void Kill();
    // Waiting on its delay or running; false once completed or killed.
    bool IsActive() const { return _state == State::Waiting || _state == State::Running; }

protected:
    explicit Tween(float aDuration);
    // Reads the start value through the getter.
    virtual void CaptureStart() = 0;
    // Writes the value at the given eased progress through the setter.
    virtual void Apply(float aEasedProgress) = 0;

private:
    friend class TweenModule;
    enum class State { Waiting, Running, Completed, Killed };

    // One update of aDeltaTime seconds; the completion callback runs from here.
    void Advance(float aDeltaTime);
    // The target was bound and has since been destroyed.
    bool TargetLost() const { return _hasTarget && !_target; }

    State _state = State::Waiting;
    Ease _ease = kDefaultEase;
    float _duration;
    float _delay = 0.0f;
    float _delayElapsed = 0.0f;
    float _elapsed = 0.0f;
    Callback _onComplete;
    bool _hasTarget = false;
    ObjectRef<Object> _target;
    std::string _targetText;  // kept for the warning, which comes after the target is gone
    bool _scheduled = false;  // taken by a module, which advances it once per update
};

// A tween of any value type with subtraction, addition and scaling by a float (float, Vector3).
template <class T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(Getter aGetter, Setter aSetter, T aTo, float aDuration)
        : Tween(aDuration), _getter(std::move(aGetter)), _setter(std::move(aSetter)), _end(aTo) {}

private:
    void CaptureStart() override { _start = _getter(); }
    void Apply(float aEasedProgress) override { _setter(_start + (_end - _start) * aEasedProgress); }

    Getter _getter;
    Setter _setter;
    T _start{};
    T _end;
};

} // namespace Engine
