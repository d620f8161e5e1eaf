/*
 * Keeps the pools in one static list and finds them by walking it from the front. Add makes a
 * holder object and a container for a preset row; Get looks up the container, takes a copy from it
 * and returns the copy's game object. SetParent has to come before Add, which reads the parent
 * only once, when it places the holder.
 */
#include "framework/pools/ZelPool.h"

#include "engine/core/World.h"
#include "framework/logging/Z.h"

namespace Zelkit::Pools {

using Core::Z;

ZelPoolContainer& ZelPool::Add(const ZelPoolPreset::Item& aSource) {
    const Engine::GameObject* root = aSource.prefab ? aSource.prefab->Root() : nullptr;
    const std::string name = root != nullptr ? root->Name() : std::string();
    if (GetContainer(name) != nullptr)
        Z::Editor::Warning("A pool named `" + name + "` exists already: the new one is not found by name.", "ZelPool");
    Engine::GameObject& holder = Engine::World::Current().CreateGameObject(name);
    if (Engine::Transform* parent = _parent.Get()) holder.GetTransform().SetParent(parent, true);
    // Held by pointer so that a container keeps its address when the list grows: its copies store
    // that address, and callers get a reference to it.
    _pools.push_back(std::make_unique<ZelPoolContainer>(aSource, &holder.GetTransform()));
    return *_pools.back();
}

std::vector<std::string> ZelPool::GetPoolNames() {
    std::vector<std::string> names;
    names.reserve(_pools.size());
    for (const std::unique_ptr<ZelPoolContainer>& pool : _pools) names.push_back(pool->name);
    return names;
}

Engine::GameObject* ZelPool::Get(std::string_view aName) {
    ZelPoolContainer* pool = GetContainer(aName);
    if (pool == nullptr) {
        Z::Editor::Warning(Z::Format("Can't find the `{0}` in the pool!", aName), "ZelPool");
        return nullptr;
    }
    // Null without a warning from here: the pool may not grow, has reached its cap or failed to
    // make a copy.
    ZelPoolable* copy = pool->Get();
    return copy != nullptr ? &copy->GetGameObject() : nullptr;
}

Engine::GameObject* ZelPool::Get(std::string_view aName, Engine::Vector3 aPosition) {
    Engine::GameObject* copy = Get(aName);
    // ExtractedFromPool has already run by now, so it still saw the pose from before.
    if (copy != nullptr) copy->GetTransform().SetPosition(aPosition);
    return copy;
}

Engine::GameObject* ZelPool::Get(std::string_view aName, Engine::Vector3 aPosition, Engine::Quaternion aRotation) {
    Engine::GameObject* copy = Get(aName);
    if (copy != nullptr) copy->GetTransform().SetPositionAndRotation(aPosition, aRotation);
    return copy;
}

ZelPoolContainer* ZelPool::GetContainer(std::string_view aName) {
    for (const std::unique_ptr<ZelPoolContainer>& pool : _pools)
        if (pool->name == aName) return pool.get();
    return nullptr;
}

void ZelPool::DebugInfo() {
    for (const std::unique_ptr<ZelPoolContainer>& pool : _pools)
        if (pool->GrowCount() > 0) Z::LogForce(Z::Format("Pool `{0}` grew by {1}", pool->name, pool->GrowCount()), "ZelPool");
}

void ZelPool::Reset() {
    // Destroying the containers detaches the copies still alive and ends the references Add
    // returned; the holder objects stay in the scene.
    _pools.clear();
    _parent = nullptr;
}

} // namespace Zelkit::Pools
