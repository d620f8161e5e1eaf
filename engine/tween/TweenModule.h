#pragma once
// The world's tweens: advanced once a frame in scaled time, after the per-frame hooks and routines.
// Completion callbacks run from that update and may start or kill tweens: a tween started there
// is first advanced on the next frame; one killed there is not advanced again.
#include <vector>

#include "engine/core/WorldModule.h"
#include "engine/tween/Tween.h"

namespace Engine {

class World;

class TweenModule : public WorldModule {
public:
    explicit TweenModule(World& aWorld) : _world(aWorld) {}

    // The current world's module, or null when it has none.
    static TweenModule* Current();

    // Schedules a tween (once; a tween already scheduled is left as it is); it is advanced from the
    // next update on.
    void Add(TweenHandle aTween);
    // Advances every scheduled tween by aDeltaTime seconds, in the order they were added, and
    // releases those that completed or were killed.
    void Update(float aDeltaTime);

    void OnTweens() override;

private:
    World& _world;
    std::vector<TweenHandle> _tweens;
    std::vector<TweenHandle> _added;  // joins _tweens at the start of the next update
};

} // namespace Engine
