#pragma once
// The registry of named pools. Its state is static and holds scene objects only through weak
// handles, so it survives the end of a world: a pool whose holder and copies are gone hands out
// nothing. Reset() forgets every pool (world teardown, tests).
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "framework/pools/ZelPoolContainer.h"
#include "framework/pools/ZelPoolPreset.h"
#include "framework/utils/IdText.h"

namespace Zelkit::Pools {

class ZelPool {
public:
    ZelPool() = delete;

    // The parent of the holder objects of pools added from now on (null: none).
    static void SetParent(Engine::Transform* aParent) { _parent = aParent; }
    // A holder object named like the template (under the parent, keeping its world pose) and a
    // container for the row filling it. A name already taken is kept, with a warning: the first
    // pool of that name is the one found by name.
    static ZelPoolContainer& Add(const ZelPoolPreset::Item& aSource);

    static std::vector<std::string> GetPoolNames();
    // The pools whose copies carry a T (ZelPoolContainer::Has).
    template <class T>
    static std::vector<std::string> GetPoolNames() {
        std::vector<std::string> names;
        for (const std::unique_ptr<ZelPoolContainer>& pool : _pools)
            if (pool->Has<T>()) names.push_back(pool->name);
        return names;
    }

    // A copy's object from the first pool of that name (exact, case-sensitive), or null. The
    // position and rotation are set after activation.
    static Engine::GameObject* Get(std::string_view aName);
    static Engine::GameObject* Get(std::string_view aName, Engine::Vector3 aPosition);
    static Engine::GameObject* Get(std::string_view aName, Engine::Vector3 aPosition, Engine::Quaternion aRotation);
    template <class T, class... TPose>
    static T* Get(std::string_view aName, TPose... aPose) {
        Engine::GameObject* copy = Get(aName, aPose...);
        return copy != nullptr ? copy->GetComponent<T>() : nullptr;
    }
    // The same, keyed by an enumeration value whose text is the pool's name.
    template <class E, class... TPose>
        requires std::is_enum_v<E>
    static Engine::GameObject* Get(E aEnumName, TPose... aPose) {
        return Get(std::string_view(Utils::IdText(aEnumName)), aPose...);
    }
    template <class T, class E, class... TPose>
        requires std::is_enum_v<E>
    static T* Get(E aEnumName, TPose... aPose) {
        return Get<T>(std::string_view(Utils::IdText(aEnumName)), aPose...);
    }

    // The first pool of that name, or null (no warning).
    static ZelPoolContainer* GetContainer(std::string_view aName);
    // For each pool that has created copies: "Pool `name` grew by count".
    static void DebugInfo();

    static void Reset();

private:
    static inline Engine::ObjectRef<Engine::Transform> _parent;
    static inline std::vector<std::unique_ptr<ZelPoolContainer>> _pools;
};

} // namespace Zelkit::Pools
