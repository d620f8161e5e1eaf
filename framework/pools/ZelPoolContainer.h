#pragma once
// One pool: a stack of ready, inactive copies of one template under a holder object, growing
// within its limits when it runs dry. Copies and the holder are held by weak handles: a copy
// destroyed while pooled is passed over, never handed out.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/scene/Template.h"
#include "framework/pools/ZelPoolPreset.h"
#include "framework/pools/ZelPoolable.h"

namespace Zelkit::Pools {

class ZelPoolContainer {
public:
    std::string name;

    // Makes the row's initial copies at once.
    explicit ZelPoolContainer(const ZelPoolPreset::Item& aSource, Engine::Transform* aParent = nullptr);
    ~ZelPoolContainer();
    ZelPoolContainer(const ZelPoolContainer&) = delete;
    ZelPoolContainer& operator=(const ZelPoolContainer&) = delete;

    // A new copy under the holder, still active and not yet in the stack; null when the template
    // cannot be copied or its copy has no ZelPoolable (that copy is destroyed at once).
    ZelPoolable* Populate();
    // Puts a copy of this pool into the stack (callbacks, then deactivation). Refused with a
    // warning: null, a copy of another pool, a copy already in the stack.
    void Add(ZelPoolable* aPoolable);
    // The most recently returned copy, or a new one when growth allows; activated. Null when none.
    ZelPoolable* Get();
    template <class T>
    T* Get() {
        ZelPoolable* copy = Get();
        return copy != nullptr ? copy->GetGameObject().GetComponent<T>() : nullptr;
    }
    // Whether the pool's copies carry a T: the top available copy, or the template when none is
    // available (no copy is made for the answer).
    template <class T>
    bool Has() {
        if (ZelPoolable* top = Top()) return top->GetGameObject().GetComponent<T>() != nullptr;
        const Engine::GameObject* root = _samplePrefab ? _samplePrefab->Root() : nullptr;
        return root != nullptr && root->GetComponent<ZelPoolable>() != nullptr && root->GetComponent<T>() != nullptr;
    }

    // Copies created so far, the initial ones included (also those since destroyed).
    int GrowCount() const { return _growCount; }
    // Copies waiting in the stack.
    int AvailableCount() const { return _currentIndex + 1; }
    Engine::Transform* Parent() const { return _parent.Get(); }

    // "ZelPoolContainer `name`", the sender text of its warnings.
    std::string ToString() const;

private:
    friend class ZelPoolable;

    // The top available live copy, after dropping copies destroyed while pooled; null when none.
    ZelPoolable* Top();
    // A destroyed copy leaves the list of copies this pool made.
    void Forget(ZelPoolable& aPoolable);

    std::vector<Engine::ObjectRef<ZelPoolable>> _objects;  // 0.._currentIndex available, top last
    std::vector<Engine::ObjectRef<ZelPoolable>> _created;  // every live copy made, to unlink them when the pool goes
    std::shared_ptr<Engine::Template> _samplePrefab;
    Engine::ObjectRef<Engine::Transform> _parent;
    int _currentIndex = -1;
    bool _isGrow = false;
    bool _isLimitCapactiy = false;
    int _maxCapacity = 0;
    int _growCount = 0;
};

} // namespace Zelkit::Pools
