#pragma once
// Turns the world's cameras, lights and mesh renderers into a RenderFrame and draws it.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/WorldModule.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/RenderFrame.h"

namespace Engine {

class MeshRenderer;
class Renderer;
class World;

// Keeps the enabled mesh renderers of a world so drawing needs no search of the scene.
class RenderRegistry final : public WorldModule {
public:
    void Add(MeshRenderer& aRenderer);
    void Remove(MeshRenderer& aRenderer);
    const std::vector<MeshRenderer*>& Renderers() const { return _renderers; }

private:
    std::vector<MeshRenderer*> _renderers;
};

class SceneRenderer {
public:
    explicit SceneRenderer(std::unique_ptr<Renderer> aRenderer);
    ~SceneRenderer();

    // Fills the frame from the world: main camera, sun, environment, visible meshes.
    void Collect(World& aWorld, IntSize aViewport);
    void Draw();
    const RenderFrame& Frame() const { return _frame; }

private:
    const GpuMesh* Upload(const std::shared_ptr<const MeshData>& aMesh);

    struct CachedMesh {
        std::weak_ptr<const MeshData> source;
        GpuMesh gpu;
    };
    std::unique_ptr<Renderer> _renderer;
    std::unordered_map<const MeshData*, CachedMesh> _meshes;
    RenderFrame _frame;
};

} // namespace Engine
