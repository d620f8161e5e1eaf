#pragma once
// Sandbox only: drops crates taken from pools onto the road, one every interval, and returns each
// to its pool once it has left the road. The pools come from the ZelPoolLoader on the same object;
// its progress shows on a label and a fill bar until the pools are ready.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"

namespace Engine {
template <class T>
class FieldList;
class PathComponent;
class UILabel;
class UISprite;
} // namespace Engine

namespace Zelkit::Pools {
class ZelPoolLoader;
class ZelPoolable;
} // namespace Zelkit::Pools

namespace Velqor {

class SandboxCrateSpawner : public Engine::Behaviour {
public:
    std::vector<std::string> poolNames;            // taken in turn
    float interval = 1.0f;                         // seconds between drops
    Engine::Vector3 launchVelocity;                // given to each crate as it drops
    Engine::ObjectRef<Engine::PathComponent> road;  // a crate farther from it than the half width has left it
    float roadHalfWidth = 4.0f;
    Engine::ObjectRef<Engine::UILabel> progressLabel;
    Engine::ObjectRef<Engine::UISprite> progressFill;

    static void Fields(Engine::FieldList<SandboxCrateSpawner>& aFields);

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void LoaderProgress(Zelkit::Pools::ZelPoolLoader& aLoader, float aProgress);
    void LoaderComplete(Zelkit::Pools::ZelPoolLoader& aLoader);
    void Drop();
    bool HasLeftRoad(const Zelkit::Pools::ZelPoolable& aCrate) const;
    void ShowCounts();

    Engine::ObjectRef<Zelkit::Pools::ZelPoolLoader> _loader;
    std::vector<Engine::ObjectRef<Zelkit::Pools::ZelPoolable>> _out;
    bool _ready = false;
    float _untilNext = 0.0f;
    std::size_t _nextPool = 0;
    int _dropped = 0;
    int _returned = 0;
};

} // namespace Velqor
