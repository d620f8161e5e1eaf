#pragma once
// A scenario system that fills pools from presets loaded by path, a few rows each time its
// scenario executes. It starts at once (no frame's wait) and makes "Pools" in the main scene
// (the first loaded one), so the holders outlive level scenes.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/core/Event.h"
#include "framework/core/ISystem.h"
#include "framework/pools/PoolLoadingRun.h"
#include "framework/pools/ZelPoolPreset.h"

namespace Zelkit::Pools {

class ZelPoolLoaderSystem : public Core::ISystem, public Core::IExecuteSystem {
public:
    using PoolLoaderDelegate = std::function<void(ZelPoolLoaderSystem& aLoader)>;

    std::vector<std::shared_ptr<ZelPoolPreset>> pools;
    int countPerStep = 5;

    Event<ZelPoolLoaderSystem&> EventStart;
    Event<ZelPoolLoaderSystem&, float> EventProcess;
    Event<ZelPoolLoaderSystem&> EventComplete;

    // Loads a preset from the resources ("Pools/Crates"); reported when it cannot be loaded.
    ZelPoolLoaderSystem& AddPreset(std::string_view aFileName);
    ZelPoolLoaderSystem& StartLoading();
    ZelPoolLoaderSystem& OnStart(PoolLoaderDelegate aCallback);
    ZelPoolLoaderSystem& OnComplete(PoolLoaderDelegate aCallback);

    bool IsStarted() const { return _isStarted; }
    int Current() const { return _run.Current(); }
    int Count() const { return _run.Count(); }

    void AddedToEngine() override {}
    void RemovedFromEngine() override {}
    void Execute() override;

private:
    PoolLoadingRun _run;
    bool _isStarted = false;
    PoolLoaderDelegate _startCallback;
    PoolLoaderDelegate _completeCallback;
};

} // namespace Zelkit::Pools
