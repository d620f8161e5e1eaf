#pragma once
// What a caller keeps of a tween it started: the TweenModule owns the tween, the handle only names
// it (module, storage index, generation). A default handle names none. Once the module releases a
// tween that completed or was killed, its storage is reused under a new generation, so an old handle
// never reaches the tween that took its place: it reads inactive and every call on it does nothing.
// A handle is used while its module's world lives (the world outlives every object it owns).
#include <cstdint>

#include "engine/core/InlineFunction.h"
#include "engine/tween/Ease.h"

namespace Engine {

class Object;
class TweenModule;

// A tween's completion callback, kept inside the tween's storage (no heap, whatever it captures).
using TweenCallback = InlineFunction<void()>;

class TweenHandle {
public:
    TweenHandle() = default;

    // Chainable configuration; each returns this handle.
    TweenHandle SetEase(Ease aEase) const;
    // Seconds of scaled time to wait before running; has no effect once the tween has started.
    TweenHandle SetDelay(float aSeconds) const;
    // Runs once, from the tween update, when the tween completes; never when it is killed.
    TweenHandle OnComplete(TweenCallback aCallback) const;
    // The object the tween animates: once it is destroyed, the tween is killed before it writes
    // again, with a warning naming the object.
    TweenHandle SetTarget(Object& aTarget) const;

    // Stops the tween where it is, without completing it: the value stays, no callback runs.
    // Does nothing to a tween that already completed or was killed.
    void Kill() const;
    // Waiting on its delay or running; false once completed or killed, and for no tween.
    bool IsActive() const;

private:
    friend class TweenModule;
    TweenHandle(TweenModule& aModule, std::uint32_t aIndex, std::uint32_t aGeneration)
        : _module(&aModule), _index(aIndex), _generation(aGeneration) {}

    TweenModule* _module = nullptr;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

} // namespace Engine
