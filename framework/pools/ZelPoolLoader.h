#pragma once
// A component that fills pools from its presets, a few rows per frame, as a routine of its own.
// It reports start, progress and completion; "Pools" (the holders' parent) is made in its scene.
// Deactivated while loading, it ends the run with a warning; a later start begins again from the
// first row (pools made already stay).
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/scene/AssetRef.h"
#include "framework/core/Event.h"
#include "framework/pools/PoolLoadingRun.h"
#include "framework/pools/ZelPoolPreset.h"

namespace Engine {
template <class T>
class FieldList;
} // namespace Engine

namespace Zelkit::Pools {

class ZelPoolLoader : public Engine::Behaviour {
public:
    using PoolLoaderDelegate = std::function<void(ZelPoolLoader& aLoader)>;

    std::vector<Engine::AssetRef<ZelPoolPreset>> pools;
    int countPerStep = 5;
    bool loadOnStart = false;

    Event<ZelPoolLoader&> EventStart;
    Event<ZelPoolLoader&, float> EventProcess;
    Event<ZelPoolLoader&> EventComplete;

    static void Fields(Engine::FieldList<ZelPoolLoader>& aFields);

    ZelPoolLoader& StartLoading();
    // Each replaces the one-shot callback of its kind.
    ZelPoolLoader& OnStart(PoolLoaderDelegate aCallback);
    ZelPoolLoader& OnComplete(PoolLoaderDelegate aCallback);

    bool IsStarted() const { return _isStarted; }
    // Rows done and rows in all, of the current or last run.
    int Current() const { return _run.Current(); }
    int Count() const { return _run.Count(); }

protected:
    void OnStart() override;
    void OnDisable() override;

private:
    Engine::Routine Load();

    PoolLoadingRun _run;
    bool _isStarted = false;
    PoolLoaderDelegate _startCallback;
    PoolLoaderDelegate _completeCallback;
};

} // namespace Zelkit::Pools
