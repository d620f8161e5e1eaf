/*
 * Gathers a world into one frame and then draws it, in two separate steps. Collect rewrites the
 * stored frame and has CollectUi prepare the widget layer; Draw takes nothing from the world, so
 * it shows whatever the last Collect left. Meshes reach the GPU on first use through Upload, and
 * the frame's instances carry raw pointers into its cache.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/mesh/MeshRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/UiResources.h"

namespace Engine {

SceneRenderer::SceneRenderer(std::unique_ptr<Renderer> aRenderer, std::unique_ptr<UiRenderer> aUiRenderer)
    : _renderer(std::move(aRenderer)), _uiRenderer(std::move(aUiRenderer)) {}

// Defaulted here because the header only forward-declares the two renderers, and unique_ptr needs
// their complete types to delete them.
SceneRenderer::~SceneRenderer() = default;

const GpuMesh* SceneRenderer::Upload(const std::shared_ptr<const MeshData>& aMesh) {
    if (!aMesh) return nullptr;
    auto it = _meshes.find(aMesh.get());
    // A different mesh may reuse a freed mesh's address: the weak handle tells them apart.
    if (it != _meshes.end() && it->second.source.lock() == aMesh) return &it->second.gpu;
    CachedMesh cached{aMesh, GpuMesh::Upload(*aMesh, "mesh")};
    // Assigns over an existing entry: a stale one at a reused address has to give way to the new
    // mesh, which a plain insert would not do.
    auto [slot, inserted] = _meshes.insert_or_assign(aMesh.get(), std::move(cached));
    // An unordered_map does not move its elements when it grows, so pointers handed out earlier in
    // the same Collect survive later uploads.
    return &slot->second.gpu;
}

void SceneRenderer::Collect(World& aWorld, IntSize aViewport) {
    _frame.viewport = aViewport;
    _frame.instances.clear();
    _frame.particles.clear();
    // With no main camera, the view and projection of the previous frame stay in use; the sun and
    // the environment below behave the same way.
    if (Camera* camera = Camera::Main()) {
        _frame.view = camera->ViewMatrix();
        _frame.projection = camera->ProjectionMatrix();
    }
    if (auto* light = aWorld.FindObjectOfType<DirectionalLight>()) {
        _frame.sun.direction = light->GetTransform().Forward();
        _frame.sun.color = light->color;
    }
    if (auto* environment = aWorld.FindObjectOfType<Environment>()) {
        _frame.sky.top = environment->skyTop;
        _frame.sky.horizon = environment->skyHorizon;
        _frame.ambient = environment->ambient;
        // Linear fog needs a positive span: a start and end both at 10 turn it off.
        bool fog = environment->fogEnd > environment->fogStart;
        _frame.fog.mode = fog ? FogMode::Linear : FogMode::Off;
        _frame.fog.color = environment->fogColor;
        _frame.fog.start = environment->fogStart;
        _frame.fog.end = environment->fogEnd;
    }
    if (auto* registry = aWorld.GetModule<RenderRegistry>())
        for (MeshRenderer* r : registry->Renderers()) {
            if (!r->IsActiveAndEnabled()) continue;
            const GpuMesh* mesh = Upload(r->Mesh());
            if (!mesh || mesh->Empty()) continue;
            _frame.instances.push_back({mesh, r->GetTransform().LocalToWorldMatrix(), r->color});
        }
    // Effects under a UI root belong to the widget layer.
    if (auto* particles = aWorld.GetModule<ParticleRegistry>())
        for (ParticleSystem* system : particles->Systems())
            if (system->IsActiveAndEnabled() && !system->IsUiEffect()) system->AppendWorldQuads(_frame.particles);
    // Meshes whose data is gone are released.
    std::erase_if(_meshes, [](const auto& entry) { return entry.second.source.expired(); });
    CollectUi(aWorld);
}

// Runs after Collect has stored the viewport, which the collector reads. Without a widget renderer
// it returns at once and leaves _uiLayer as it was.
void SceneRenderer::CollectUi(World& aWorld) {
    if (!_uiRenderer) return;
    // Pages get their textures first: the widgets name them in the quads they add.
    if (auto* resources = aWorld.GetModule<UiResources>())
        resources->UploadTextures([&](const UiTexturePage& aPage) { return _uiRenderer->CreateTexture(aPage); });
    _uiCollector.Collect(aWorld, _frame.viewport, _uiLayer);
}

void SceneRenderer::Draw() {
    _renderer->Draw(_frame);
    // Comes second because the widgets blend over the finished scene.
    if (_uiRenderer) _uiRenderer->Draw(_uiLayer, _frame.viewport);
}

} // namespace Engine
