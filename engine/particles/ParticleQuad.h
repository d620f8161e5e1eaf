#pragma once
// What a 3D particle effect hands the renderer per particle.
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Engine {

// A camera-facing quad of a particle effect, drawn unlit as a soft disc after the opaque meshes:
// alpha blended, hidden behind them, writing no depth.
struct ParticleQuad {
    Vector3 position;   // centre, world space
    float size = 1.0f;  // width in world units
    Color color;        // straight alpha
};

} // namespace Engine
