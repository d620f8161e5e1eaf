#pragma once
// Draws a mesh at its object's transform in a flat colour: a built-in shape, or a mesh handed over
// at run time (the road generator's, for example).
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/WorldModule.h"
#include "engine/geometry/MeshData.h"
#include "engine/math/Color.h"
#include "engine/scene/FieldCodec.h"

namespace Engine {

enum class MeshShape { None, Box, Sphere, Cylinder, Torus, Capsule, Plane };

template <>
struct EnumNames<MeshShape> {
    static constexpr std::array<std::pair<MeshShape, std::string_view>, 7> entries{{{MeshShape::None, "None"},
                                                                                   {MeshShape::Box, "Box"},
                                                                                   {MeshShape::Sphere, "Sphere"},
                                                                                   {MeshShape::Cylinder, "Cylinder"},
                                                                                   {MeshShape::Torus, "Torus"},
                                                                                   {MeshShape::Capsule, "Capsule"},
                                                                                   {MeshShape::Plane, "Plane"}}};
};

// The shared, immutable mesh of a built-in shape (unit size; the transform scales it).
std::shared_ptr<const MeshData> ShapeMesh(MeshShape aShape);

class MeshRenderer : public Behaviour {
public:
    MeshShape shape = MeshShape::Box;
    Color color = Color::White();

    static void Fields(FieldList<MeshRenderer>& aFields);

    // A run-time mesh replaces the shape; null goes back to the shape.
    void SetMesh(std::shared_ptr<const MeshData> aMesh) { _mesh = std::move(aMesh); }
    std::shared_ptr<const MeshData> Mesh() const { return _mesh ? _mesh : ShapeMesh(shape); }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const MeshData> _mesh;
};

// Keeps the enabled mesh renderers of a world so drawing needs no search of the scene.
class RenderRegistry final : public WorldModule {
public:
    void Add(MeshRenderer& aRenderer);
    void Remove(MeshRenderer& aRenderer);
    const std::vector<MeshRenderer*>& Renderers() const { return _renderers; }

private:
    std::vector<MeshRenderer*> _renderers;
};

// The sun: light travels along its transform's forward direction.
class DirectionalLight : public Behaviour {
public:
    Color color = Color::White();
    static void Fields(FieldList<DirectionalLight>& aFields);
};

// Sky gradient, ambient light and fog of the scene.
class Environment : public Behaviour {
public:
    Color skyTop{0.35f, 0.55f, 0.9f};
    Color skyHorizon{0.8f, 0.88f, 0.95f};
    Color ambient{0.35f, 0.35f, 0.4f};
    Color fogColor{0.8f, 0.88f, 0.95f};
    float fogStart = 60.0f;
    float fogEnd = 250.0f;  // fog off when not beyond the start
    static void Fields(FieldList<Environment>& aFields);
};

} // namespace Engine
