#pragma once
// What a distance beyond either end of a path maps to.
#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

enum class EndOfPathInstruction {
    Loop,     // wraps around to the other end
    Reverse,  // goes back and forth between the ends
    Stop,     // stays at the nearer end
};

// Maps any distance onto [0, aLength] by the rule. A NaN distance is the start and an infinite one
// the end it points to, so a bad value never spreads into positions.
inline float ApplyEndOfPathInstruction(float aDistance, float aLength, EndOfPathInstruction aRule) {
    if (!(aLength > 0.0f)) return 0.0f;
    if (std::isnan(aDistance)) return 0.0f;
    if (std::isinf(aDistance)) return aDistance > 0.0f ? aLength : 0.0f;
    switch (aRule) {
    case EndOfPathInstruction::Loop: return Mathf::Repeat(aDistance, aLength);
    case EndOfPathInstruction::Reverse: return Mathf::PingPong(aDistance, aLength);
    case EndOfPathInstruction::Stop: return Mathf::Clamp(aDistance, 0.0f, aLength);
    }
    return Mathf::Clamp(aDistance, 0.0f, aLength);
}

} // namespace Engine
