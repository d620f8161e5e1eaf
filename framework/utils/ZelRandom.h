#pragma once
// Random numbers for the framework and the game, drawn from the engine's one generator
// (uniform in [0, 1], both ends included), plus identifier texts.
#include <string>

#include "engine/math/Vector2.h"

namespace Zelkit::Utils {

class ZelRandom {
public:
    ZelRandom() = delete;

    // aLower + the scaled draw rounded half to even: both bounds can come out, each about half as
    // often as an inner value. Swapped bounds work the same way.
    static int Range(int aLower, int aUpper);
    static float Range(float aLower, float aUpper);
    // From aValue.x to aValue.y.
    static float Range(Engine::Vector2 aValue);

    // A random (version 4) GUID such as "0f8fad5b-d9cb-469f-a165-70867728950e", taken from the
    // system's entropy source so that it differs from run to run whatever the game's seed.
    static std::string GetGuidDefault();
    // "seconds-r1-r2": whole seconds since 1970-01-01 UTC and two draws from 0 to 1000000.
    static std::string GetGuid();
};

} // namespace Zelkit::Utils
