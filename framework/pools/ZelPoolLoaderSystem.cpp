/*
 * Fills pools from presets, driven by calls to Execute. AddPreset collects the presets,
 * StartLoading passes them to the run and announces the start within the same call, and each
 * Execute then advances the run by one step until it is done. Outside a run, Execute does nothing.
 */
#include "framework/pools/ZelPoolLoaderSystem.h"

#include <string>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "framework/logging/Z.h"

namespace Zelkit::Pools {

using Core::Z;

namespace {

constexpr const char* kSender = "ZelPoolLoaderSystem";

// Gives null when no scene is loaded, and StartLoading passes that on to the run as it is.
Engine::Scene* MainScene() {
    for (const auto& scene : Engine::World::Current().Scenes())
        if (scene->IsLoaded()) return scene.get();
    return nullptr;
}

} // namespace

ZelPoolLoaderSystem& ZelPoolLoaderSystem::AddPreset(std::string_view aFileName) {
    std::shared_ptr<ZelPoolPreset> preset = Engine::Resources::Load<ZelPoolPreset>(aFileName);
    Z::Assert(preset == nullptr, "Can't load `" + std::string(aFileName) + "` pool asset!", kSender);
    // A failed load leaves the list unchanged, so AddPreset itself never stores a null.
    if (preset != nullptr) pools.push_back(std::move(preset));
    return *this;
}

ZelPoolLoaderSystem& ZelPoolLoaderSystem::StartLoading() {
    if (_isStarted) {
        Z::Editor::Warning("Already started!", kSender);
        return *this;
    }
    // Assert reports when its condition is true, so this line speaks up for an empty list and the
    // next one ends the call.
    Z::Assert(pools.empty(), "Nothig for loading!", kSender);
    if (pools.empty()) return *this;
    std::vector<const ZelPoolPreset*> presets;
    presets.reserve(pools.size());
    for (const std::shared_ptr<ZelPoolPreset>& preset : pools) presets.push_back(preset.get());
    _run.Begin(presets, countPerStep, MainScene(), kSender);
    EventStart.Invoke(*this);
    PoolLoaderDelegate callback = std::exchange(_startCallback, nullptr);
    _isStarted = true;
    if (callback) callback(*this);
    return *this;
}

ZelPoolLoaderSystem& ZelPoolLoaderSystem::OnStart(PoolLoaderDelegate aCallback) {
    _startCallback = std::move(aCallback);
    return *this;
}

ZelPoolLoaderSystem& ZelPoolLoaderSystem::OnComplete(PoolLoaderDelegate aCallback) {
    _completeCallback = std::move(aCallback);
    return *this;
}

void ZelPoolLoaderSystem::Execute() {
    if (!_isStarted) return;
    EventProcess.Invoke(*this, _run.Step());
    if (!_run.IsDone()) return;
    // Cleared before completion is announced, so a listener or the callback can start another run
    // from inside its call.
    _isStarted = false;
    EventComplete.Invoke(*this);
    if (PoolLoaderDelegate callback = std::exchange(_completeCallback, nullptr)) callback(*this);
}

} // namespace Zelkit::Pools
