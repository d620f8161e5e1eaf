#pragma once
// Everything the renderer needs to draw one frame of the 3D scene. The scene layer keeps one
// RenderFrame and refills it each frame; clearing the instance and particle lists keeps their
// capacity, so a steady scene allocates nothing.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/IntSize.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/particles/ParticleQuad.h"

namespace Engine {

class GpuMesh;

struct SunLight {
    Vector3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels, world space
    Color color = Color::White();
};

enum class FogMode { Off, Linear, Exponential };

struct Fog {
    FogMode mode = FogMode::Off;
    Color color;
    float start = 0.0f;      // linear: distance from the camera where fog begins
    float end = 100.0f;      // linear: distance where only fog is seen
    float density = 0.01f;   // exponential: visibility is exp(-density * distance)
};

// Background: the horizon colour at and below eye level, blending to the top colour straight up.
struct SkyGradient {
    Color top{0.35f, 0.55f, 0.9f};
    Color horizon{0.8f, 0.88f, 0.95f};
};

struct MeshInstance {
    const GpuMesh* mesh = nullptr;  // not owned; null or empty meshes are skipped
    Matrix4x4 model = Matrix4x4::Identity();
    Color color = Color::White();  // opaque: alpha is ignored
};

struct RenderFrame {
    IntSize viewport;                                 // pixels of the default framebuffer
    Matrix4x4 view = Matrix4x4::Identity();           // inverse of the camera's world transform
    Matrix4x4 projection = Matrix4x4::Identity();
    SunLight sun;
    Color ambient{0.3f, 0.3f, 0.3f};
    Fog fog;
    SkyGradient sky;
    std::vector<MeshInstance> instances;
    std::vector<ParticleQuad> particles;
};

} // namespace Engine
