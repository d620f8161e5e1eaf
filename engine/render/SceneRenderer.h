#pragma once
// Turns the world's cameras, lights, mesh renderers and particle effects into a RenderFrame and
// draws it, then the world's widget layer over it.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/GpuMesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/UiDrawCollector.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

class Renderer;
class UiRenderer;
class World;

class SceneRenderer {
public:
    // Without a widget renderer the widget layer is not drawn.
    explicit SceneRenderer(std::unique_ptr<Renderer> aRenderer, std::unique_ptr<UiRenderer> aUiRenderer = nullptr);
    ~SceneRenderer();

    // Fills the frame from the world: main camera, sun, environment, visible meshes and 3D
    // particles; then the widget layer, after uploading the UI pages that have no texture yet.
    void Collect(World& aWorld, IntSize aViewport);
    void Draw();
    const RenderFrame& Frame() const { return _frame; }
    const UiDrawList& UiLayer() const { return _uiLayer; }

private:
    const GpuMesh* Upload(const std::shared_ptr<const MeshData>& aMesh);

    struct CachedMesh {
        std::weak_ptr<const MeshData> source;
        GpuMesh gpu;
    };
    void CollectUi(World& aWorld);

    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<UiRenderer> _uiRenderer;
    UiDrawCollector _uiCollector;
    UiDrawList _uiLayer;
    std::unordered_map<const MeshData*, CachedMesh> _meshes;
    RenderFrame _frame;
};

} // namespace Engine
