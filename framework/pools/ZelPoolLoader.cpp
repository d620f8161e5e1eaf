/*
 * Turns a list of presets into pools over several frames. StartLoading hands the presets to the
 * run and starts the Load routine, which advances that run once per frame and raises the events
 * along the way. The started flag spans the whole run: it turns away a second start and tells
 * OnDisable whether loading was cut short.
 */
#include "framework/pools/ZelPoolLoader.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/scene/FieldList.h"
#include "framework/logging/Z.h"

namespace Zelkit::Pools {

using Core::Z;

void ZelPoolLoader::Fields(Engine::FieldList<ZelPoolLoader>& aFields) {
    aFields.Add("pools", &ZelPoolLoader::pools)
        .Add("countPerStep", &ZelPoolLoader::countPerStep)
        .Add("loadOnStart", &ZelPoolLoader::loadOnStart);
}

ZelPoolLoader& ZelPoolLoader::StartLoading() {
    if (_isStarted) return *this;
    Z::Assert(pools.empty(), "Nothing for pooling!", this);
    if (pools.empty()) return *this;
    // The routine waits a frame before its first step, so the run can be set up after it started.
    if (StartRoutine(Load()) == 0) {
        Z::Warning("Can't start loading: the loader's object is inactive.", this);
        return *this;
    }
    std::vector<const ZelPoolPreset*> presets;
    presets.reserve(pools.size());
    for (std::size_t i = 0; i < pools.size(); ++i) {
        // An empty slot is only reported here; its null still goes into the list handed to the
        // run.
        if (!pools[i]) Z::Warning(Z::Format("pools[{0}] has no preset: skipped.", i), this);
        presets.push_back(pools[i].Get());
    }
    _run.Begin(presets, countPerStep, GetGameObject().GetScene(), ToString());
    _isStarted = true;
    return *this;
}

ZelPoolLoader& ZelPoolLoader::OnStart(PoolLoaderDelegate aCallback) {
    _startCallback = std::move(aCallback);
    return *this;
}

ZelPoolLoader& ZelPoolLoader::OnComplete(PoolLoaderDelegate aCallback) {
    _completeCallback = std::move(aCallback);
    return *this;
}

void ZelPoolLoader::OnStart() {
    if (loadOnStart) StartLoading();
}

void ZelPoolLoader::OnDisable() {
    // A finished run has already cleared the flag, so only an interrupted one warns. Its
    // completion callback stays stored and fires at the end of a later run unless replaced.
    if (!_isStarted) return;
    // Deactivation ends the routine; without this the loader would stay "started" for good.
    _isStarted = false;
    Z::Warning(Z::Format("Loading stopped after {0} of {1} rows: the loader was deactivated.", _run.Current(), _run.Count()),
               this);
}

Engine::Routine ZelPoolLoader::Load() {
    co_await Engine::NextFrame{};
    EventStart.Invoke(*this);
    if (PoolLoaderDelegate callback = std::exchange(_startCallback, nullptr)) callback(*this);
    while (true) {
        // The step comes before the test for the end, so even a run without rows raises one
        // progress event.
        EventProcess.Invoke(*this, _run.Step());
        if (_run.IsDone()) break;
        co_await Engine::NextFrame{};
    }
    EventComplete.Invoke(*this);
    PoolLoaderDelegate callback = std::exchange(_completeCallback, nullptr);
    // Cleared before the callback, which can therefore start the next run; listeners of
    // EventComplete still see the loader as started.
    _isStarted = false;
    if (callback) callback(*this);
}

} // namespace Zelkit::Pools
