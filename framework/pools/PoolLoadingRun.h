#pragma once
// The work both pool loaders share: the rows of their presets turned into pools a few per frame,
// with the progress of the run.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/pools/ZelPoolPreset.h"

namespace Zelkit::Pools {

class PoolLoadingRun {
public:
    // Starts over from the first row: a new "Pools" object in aScene (the active scene when null)
    // becomes the pools' parent. Null presets count as empty; a step below 1 row counts as 1, with
    // a warning from aSender.
    void Begin(const std::vector<const ZelPoolPreset*>& aPresets, int aCountPerStep, Engine::Scene* aScene,
               const std::string& aSender);
    // The next rows, up to one step's worth; the progress after them, from 0 to 1 (1 when there
    // are no rows at all).
    float Step();
    bool IsDone() const { return _current >= _count; }

    int Current() const { return _current; }
    int Count() const { return _count; }

private:
    static int RowCount(const ZelPoolPreset* aPreset) {
        return aPreset != nullptr ? static_cast<int>(aPreset->items.size()) : 0;
    }

    std::vector<const ZelPoolPreset*> _presets;
    const ZelPoolPreset* _currentPool = nullptr;
    int _currentPoolIndex = 0;
    int _currentItemIndex = 0;
    int _countPerStep = 1;
    int _current = 0;
    int _count = 0;
};

} // namespace Zelkit::Pools
