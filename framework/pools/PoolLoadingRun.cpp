/*
 * Turns the rows of several presets into pools in slices, so that loading can be spread over
 * frames. Begin counts the rows of all presets and resets a cursor made of a preset index and a
 * row index; Step moves that cursor on and hands each row to ZelPool::Add. The presets must
 * outlive the run, since only their pointers are kept.
 */
#include "framework/pools/PoolLoadingRun.h"

#include <algorithm>

#include "engine/core/World.h"
#include "framework/logging/Z.h"
#include "framework/pools/ZelPool.h"

namespace Zelkit::Pools {

using Core::Z;

namespace {

// A new root object in aScene: made under one of its roots and detached, since new roots go to
// the active scene.
Engine::GameObject& CreateRootIn(Engine::Scene* aScene, std::string aName) {
    Engine::World& world = Engine::World::Current();
    if (aScene == nullptr || aScene->RootObjects().empty()) return world.CreateGameObject(std::move(aName));
    Engine::GameObject& object = world.CreateGameObject(std::move(aName), &aScene->RootObjects().front()->GetTransform());
    object.GetTransform().SetParent(nullptr, true);
    return object;
}

} // namespace

void PoolLoadingRun::Begin(const std::vector<const ZelPoolPreset*>& aPresets, int aCountPerStep, Engine::Scene* aScene,
                           const std::string& aSender) {
    if (aCountPerStep < 1)
        Z::Warning(Z::Format("countPerStep {0} is below 1: one row is loaded per frame.", aCountPerStep), aSender);
    _countPerStep = std::max(aCountPerStep, 1);
    ZelPool::SetParent(&CreateRootIn(aScene, "Pools").GetTransform());
    _presets = aPresets;
    _current = 0;
    _count = 0;
    for (const ZelPoolPreset* preset : _presets) _count += RowCount(preset);
    _currentPoolIndex = 0;
    _currentPool = _presets.empty() ? nullptr : _presets.front();
    _currentItemIndex = 0;
}

float PoolLoadingRun::Step() {
    // With 10 rows and 4 per step, the calls load 4, 4 and 2; a further call loads nothing and
    // returns 1 again.
    const int rows = std::min(_countPerStep, _count - _current);
    for (int i = 0; i < rows; ++i) {
        // A loop, since empty or null presets may follow one another: with row counts 2, 0 and 3,
        // the third row moves from preset 0 past preset 1 to preset 2.
        while (_currentItemIndex >= RowCount(_currentPool)) {
            _currentPool = _presets[static_cast<std::size_t>(++_currentPoolIndex)];
            _currentItemIndex = 0;
        }
        ZelPool::Add(_currentPool->items[static_cast<std::size_t>(_currentItemIndex)]);
        ++_currentItemIndex;
        ++_current;
    }
    return _count == 0 ? 1.0f : static_cast<float>(_current) / static_cast<float>(_count);
}

} // namespace Zelkit::Pools
