/*
 * Supplies the built-in meshes and keeps the world's list of drawable renderers current. A
 * renderer enters the RenderRegistry when enabled and leaves it when disabled, so drawing can walk
 * that list. The Fields functions tie field names to members.
 */
#include "engine/mesh/MeshRenderer.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/geometry/Primitives.h"
#include "engine/scene/FieldList.h"

namespace Engine {

// The array follows the order of MeshShape, whose value is the index, so a new shape must be added
// at the same place in both. The first call builds all the meshes, whichever shape is asked for;
// None yields null.
std::shared_ptr<const MeshData> ShapeMesh(MeshShape aShape) {
    // Built once per shape; immutable and shared by every renderer of that shape.
    static const std::shared_ptr<const MeshData> meshes[] = {
        nullptr,
        std::make_shared<const MeshData>(Primitives::Box()),
        std::make_shared<const MeshData>(Primitives::Sphere()),
        std::make_shared<const MeshData>(Primitives::Cylinder()),
        std::make_shared<const MeshData>(Primitives::Torus()),
        std::make_shared<const MeshData>(Primitives::Capsule()),
        std::make_shared<const MeshData>(Primitives::Plane()),
    };
    return meshes[static_cast<int>(aShape)];
}

void MeshRenderer::Fields(FieldList<MeshRenderer>& aFields) {
    aFields.Add("shape", &MeshRenderer::shape).Add("color", &MeshRenderer::color);
}

void MeshRenderer::OnEnable() {
    // A world without the registry is accepted, and the renderer is then simply not listed.
    if (auto* registry = GetWorld().GetModule<RenderRegistry>()) registry->Add(*this);
}

void MeshRenderer::OnDisable() {
    if (auto* registry = GetWorld().GetModule<RenderRegistry>()) registry->Remove(*this);
}

// The list holds plain pointers and owns nothing, so a renderer must be removed before it is
// destroyed. The search keeps a repeated Add from listing it twice.
void RenderRegistry::Add(MeshRenderer& aRenderer) {
    if (std::find(_renderers.begin(), _renderers.end(), &aRenderer) == _renderers.end()) _renderers.push_back(&aRenderer);
}

void RenderRegistry::Remove(MeshRenderer& aRenderer) { std::erase(_renderers, &aRenderer); }

void DirectionalLight::Fields(FieldList<DirectionalLight>& aFields) { aFields.Add("color", &DirectionalLight::color); }

void Environment::Fields(FieldList<Environment>& aFields) {
    aFields.Add("skyTop", &Environment::skyTop)
        .Add("skyHorizon", &Environment::skyHorizon)
        .Add("ambient", &Environment::ambient)
        .Add("fogColor", &Environment::fogColor)
        .Add("fogStart", &Environment::fogStart)
        .Add("fogEnd", &Environment::fogEnd);
}

} // namespace Engine
