/*
 * Builds changed copies of 2D vectors; the arguments arrive by value, so the caller's vector stays
 * as it was.
 */
#include "framework/utils/Vec2Extension.h"

#include <cmath>

namespace Zelkit::Extensions {

Engine::Vector2 Vec2Extension::SetX(Engine::Vector2 aVector, float aValue) { return {aValue, aVector.y}; }

Engine::Vector2 Vec2Extension::SetY(Engine::Vector2 aVector, float aValue) { return {aVector.x, aValue}; }

Engine::Vector2 Vec2Extension::Round(Engine::Vector2 aVector) {
    // nearbyint follows the current rounding mode, which is half to even by default.
    return {std::nearbyint(aVector.x), std::nearbyint(aVector.y)};
}

Engine::Vector2 Vec2Extension::Floor(Engine::Vector2 aVector) { return {std::trunc(aVector.x), std::trunc(aVector.y)}; }

} // namespace Zelkit::Extensions
