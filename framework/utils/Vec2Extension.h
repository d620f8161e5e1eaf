#pragma once
// Small value operations on 2D vectors; each returns a new vector.
#include "engine/math/Vector2.h"

namespace Zelkit::Extensions {

class Vec2Extension {
public:
    Vec2Extension() = delete;

    static Engine::Vector2 SetX(Engine::Vector2 aVector, float aValue);
    static Engine::Vector2 SetY(Engine::Vector2 aVector, float aValue);
    // Each component to the nearest integer, halves to the even neighbour (2.5 gives 2).
    static Engine::Vector2 Round(Engine::Vector2 aVector);
    // Each component truncated toward zero (-1.5 gives -1).
    static Engine::Vector2 Floor(Engine::Vector2 aVector);
};

} // namespace Zelkit::Extensions
