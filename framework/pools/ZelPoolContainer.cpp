/*
 * Keeps the idle copies of one template on a stack: Add puts a copy on top, Get takes the top one
 * or makes a new one through Populate. In _objects the entry at _currentIndex is the top, and a
 * negative index means no copy is waiting. _created lists the copies made here, waiting or handed
 * out, so that the destructor can reach them.
 */
#include "framework/pools/ZelPoolContainer.h"

#include <algorithm>

#include "engine/core/World.h"
#include "framework/logging/Z.h"

namespace Zelkit::Pools {

using Core::Z;

ZelPoolContainer::ZelPoolContainer(const ZelPoolPreset::Item& aSource, Engine::Transform* aParent)
    : _samplePrefab(aSource.prefab.Shared()),
      _parent(aParent),
      _isGrow(aSource.isGrow),
      _isLimitCapactiy(aSource.isLimitCapacity),
      _maxCapacity(aSource.maxCapacity) {
    const Engine::GameObject* root = _samplePrefab ? _samplePrefab->Root() : nullptr;
    name = root != nullptr ? root->Name() : std::string();
    // A capped pool never holds more than its cap: no allocation once it has grown.
    if (_isLimitCapactiy && _maxCapacity > 0) {
        _objects.reserve(static_cast<std::size_t>(_maxCapacity));
        _created.reserve(static_cast<std::size_t>(_maxCapacity));
    }
    // The name is set before this, as the warnings of Populate and Add use it. Add also gives the
    // initial copies the same ReturnedToPool call as later returns.
    for (int i = 0; i < aSource.initialSize; ++i) Add(Populate());
}

// Copies can outlive their pool, and without this their _pool would point at freed memory.
ZelPoolContainer::~ZelPoolContainer() {
    for (const Engine::ObjectRef<ZelPoolable>& copy : _created)
        if (ZelPoolable* poolable = copy.Get()) poolable->_pool = nullptr;
}

std::string ZelPoolContainer::ToString() const { return "ZelPoolContainer `" + name + "`"; }

ZelPoolable* ZelPoolContainer::Populate() {
    ++_growCount;
    const Engine::GameObject* root = _samplePrefab ? _samplePrefab->Root() : nullptr;
    Engine::GameObject* clone = root != nullptr ? Engine::Instantiate(*_samplePrefab, _parent.Get(), true) : nullptr;
    if (clone == nullptr) {
        Z::Editor::Warning("Can't make a copy of the prefab `" + name + "`.", *this);
        return nullptr;
    }
    clone->SetName(root->Name());
    ZelPoolable* poolable = clone->GetComponent<ZelPoolable>();
    if (poolable == nullptr) {
        Z::Editor::Warning("Component `ZelPoolable` not found for the prefab `" + clone->Name() + "`.", *this);
        // A copy nobody can return would stay in the scene as a stray object.
        clone->GetWorld().DestroyImmediate(*clone);
        return nullptr;
    }
    // Needed before the copy reaches Add, which refuses one that belongs to another pool.
    poolable->_pool = this;
    _created.emplace_back(poolable);
    return poolable;
}

void ZelPoolContainer::Add(ZelPoolable* aPoolable) {
    if (aPoolable == nullptr) {
        Z::Editor::Warning("Can't add object into pool because it is null!", *this);
        return;
    }
    if (aPoolable->Pool() != this) {
        Z::Editor::Warning("Can't add the object `" + aPoolable->GetGameObject().Name() + "` into the pool `" + name +
                               "`: it belongs to another pool.",
                           *this);
        return;
    }
    if (aPoolable->IsInPool()) {
        // A second entry would later hand the same copy to two owners.
        Z::Editor::Warning("The object `" + aPoolable->GetGameObject().Name() + "` is already in the pool `" + name + "`.",
                           *this);
        return;
    }
    // The callback runs before the flag and the stack change, so Get can't hand out the copy while
    // it runs.
    aPoolable->ReturnedToPool();
    aPoolable->_isInPool = true;
    ++_currentIndex;
    // Slots above the top are reused: when Get empties slot 2, the index drops to 1 and the next
    // Add writes slot 2 again instead of appending.
    if (static_cast<std::size_t>(_currentIndex) < _objects.size()) _objects[static_cast<std::size_t>(_currentIndex)] = aPoolable;
    else _objects.emplace_back(aPoolable);
}

// Finds the top live copy without taking it. Copies destroyed while they waited leave null
// handles, which are dropped on the way down; those below a live copy stay until they reach the
// top.
ZelPoolable* ZelPoolContainer::Top() {
    while (_currentIndex >= 0) {
        if (ZelPoolable* top = _objects[static_cast<std::size_t>(_currentIndex)].Get()) return top;
        _objects[static_cast<std::size_t>(_currentIndex)] = nullptr;
        --_currentIndex;
    }
    return nullptr;
}

ZelPoolable* ZelPoolContainer::Get() {
    ZelPoolable* copy = Top();
    if (copy != nullptr) {
        _objects[static_cast<std::size_t>(_currentIndex)] = nullptr;
        --_currentIndex;
    } else {
        // The initial copies count as growth: with 3 of them and a cap of 5, two more can be made
        // here, and then Get returns null until a copy comes back.
        if (!_isGrow || (_isLimitCapactiy && _growCount >= _maxCapacity)) return nullptr;
        copy = Populate();
        if (copy == nullptr) return nullptr;
    }
    // A copy fresh from Populate joins here, so it gets ExtractedFromPool without a ReturnedToPool
    // before it.
    copy->_isInPool = false;
    copy->ExtractedFromPool();
    return copy;
}

// Prunes dead handles as well, and leaves _objects alone, where Top drops them.
void ZelPoolContainer::Forget(ZelPoolable& aPoolable) {
    std::erase_if(_created, [&](const Engine::ObjectRef<ZelPoolable>& aCopy) {
        return aCopy.Get() == &aPoolable || aCopy.Get() == nullptr;
    });
}

} // namespace Zelkit::Pools
