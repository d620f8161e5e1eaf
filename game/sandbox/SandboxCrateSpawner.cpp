/*
 * Waits for the pool loader, then cycles crates between the pools and the road. The loader's
 * events drive the progress display and finally set _ready, which opens OnUpdate. From then on
 * each update first returns crates that have left the road, then counts down to the next Drop.
 * _out holds the crates in play, and ShowCounts follows each change to it.
 */
#include "game/sandbox/SandboxCrateSpawner.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/path/PathComponent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/FieldList.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "framework/pools/ZelPool.h"
#include "framework/pools/ZelPoolLoader.h"
#include "framework/pools/ZelPoolable.h"

namespace Velqor {

using Zelkit::Pools::ZelPool;
using Zelkit::Pools::ZelPoolable;
using Zelkit::Pools::ZelPoolLoader;

void SandboxCrateSpawner::Fields(Engine::FieldList<SandboxCrateSpawner>& aFields) {
    aFields.Add("poolNames", &SandboxCrateSpawner::poolNames)
        .Add("interval", &SandboxCrateSpawner::interval)
        .Add("launchVelocity", &SandboxCrateSpawner::launchVelocity)
        .Add("road", &SandboxCrateSpawner::road)
        .Add("roadHalfWidth", &SandboxCrateSpawner::roadHalfWidth)
        .Add("progressLabel", &SandboxCrateSpawner::progressLabel)
        .Add("progressFill", &SandboxCrateSpawner::progressFill);
}

void SandboxCrateSpawner::OnStart() {
    ZelPoolLoader* loader = GetGameObject().GetComponent<ZelPoolLoader>();
    // Without a loader nothing ever sets _ready, so OnUpdate stays idle.
    if (loader == nullptr) {
        Engine::Log::Error("SandboxCrateSpawner needs a ZelPoolLoader on its object", this);
        return;
    }
    _loader = loader;
    loader->EventProcess.Add(this, &SandboxCrateSpawner::LoaderProgress);
    loader->EventComplete.Add(this, &SandboxCrateSpawner::LoaderComplete);
    if (progressLabel) progressLabel->SetText("Pools: waiting");
    if (progressFill) progressFill->SetFillAmount(0.0f);
}

void SandboxCrateSpawner::OnDestroy() {
    // The loader may already be gone by now, hence the check before unsubscribing.
    if (ZelPoolLoader* loader = _loader.Get()) {
        loader->EventProcess.Remove(this, &SandboxCrateSpawner::LoaderProgress);
        loader->EventComplete.Remove(this, &SandboxCrateSpawner::LoaderComplete);
    }
}

void SandboxCrateSpawner::LoaderProgress(ZelPoolLoader& aLoader, float aProgress) {
    if (progressFill) progressFill->SetFillAmount(aProgress);
    if (progressLabel) progressLabel->SetText(fmt::format("Pools: {}/{} loaded", aLoader.Current(), aLoader.Count()));
}

void SandboxCrateSpawner::LoaderComplete(ZelPoolLoader&) {
    _ready = true;
    ShowCounts();
}

void SandboxCrateSpawner::OnUpdate() {
    if (!_ready) return;
    // No increment in the header: i moves on only past a crate that stays.
    for (std::size_t i = 0; i < _out.size();) {
        ZelPoolable* crate = _out[i].Get();
        if (crate != nullptr && !HasLeftRoad(*crate)) {
            ++i;
            continue;
        }
        // A crate that no longer exists is dropped from the list but not counted as returned.
        if (crate != nullptr) {
            crate->ReturnToPool();
            ++_returned;
        }
        // Fills the gap with the last entry, so removal shifts nothing: a, b, c without a becomes
        // c, b. The moved crate is checked next, at the same i.
        _out[i] = _out.back();
        _out.pop_back();
        ShowCounts();
    }
    _untilNext -= Engine::Time::Current().DeltaTime();
    if (_untilNext > 0.0f || poolNames.empty()) return;
    // Restarts from the full interval, so a long frame causes one drop, not several. The countdown
    // begins at 0, so the first drop comes with the first update after loading.
    _untilNext = interval;
    Drop();
}

void SandboxCrateSpawner::Drop() {
    const std::string& name = poolNames[_nextPool];
    // Advanced before the pool is asked, so a drained pool loses its turn and the next interval
    // tries the following name.
    _nextPool = (_nextPool + 1) % poolNames.size();
    // A drained pool that may not grow gives nothing: the crate waits until one comes back.
    Engine::GameObject* crate = ZelPool::Get(name, GetTransform().Position(), GetTransform().Rotation());
    if (crate == nullptr) return;
    // Sets both velocities, so motion left from an earlier trip cannot carry over into this one.
    if (auto* body = crate->GetComponent<Engine::Rigidbody>()) {
        body->SetVelocity(launchVelocity);
        body->SetAngularVelocity(Engine::Vector3::Zero());
    }
    _out.emplace_back(crate->GetComponent<ZelPoolable>());
    ++_dropped;
    ShowCounts();
}

bool SandboxCrateSpawner::HasLeftRoad(const ZelPoolable& aCrate) const {
    const Engine::Vector3 position = aCrate.GetTransform().Position();
    if (position.y < -10.0f) return true;  // fell through the world
    // Without a road only the height check above can bring a crate back.
    if (!road) return false;
    Engine::Vector3 offset = position - road->Path().GetClosestPointOnPath(position);
    // Only sideways distance counts, so a crate bouncing high above the road stays in play. With a
    // half width of 4, an offset of (3, 5, 0) stays and (5, 0, 0) has left.
    offset.y = 0.0f;
    return offset.Magnitude() > roadHalfWidth;
}

void SandboxCrateSpawner::ShowCounts() {
    if (!progressLabel) return;
    // Written into a buffer on the stack: the counts change during play, and no frame may allocate.
    char text[128];
    const auto written = fmt::format_to_n(text, sizeof text, "Pools ready: {} crates on the road, {} dropped, {} returned",
                                          _out.size(), _dropped, _returned);
    // written.size is the length the full text would need, which can exceed the buffer, so it is
    // capped to what was really written.
    progressLabel->SetText(std::string_view(text, std::min(written.size, sizeof text)));
}

} // namespace Velqor
