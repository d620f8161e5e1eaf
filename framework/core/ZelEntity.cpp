/*
 * Finds and removes components on the entity's own object and tells the engine what its families
 * must hear. Remove reports through EventComponentRemoved, to which the engine subscribes on
 * registration; the destruction callbacks call ZelEngine directly, and only while the entity is
 * registered.
 */
#include "framework/core/ZelEntity.h"

#include "engine/core/World.h"
#include "framework/core/ZelEngine.h"
#include "framework/logging/Z.h"

namespace Zelkit::Core {

Engine::Component* ZelEntity::Get(const ComponentType& aType) const {
    for (const auto& component : GetGameObject().Components())
        if (aType.matches(component.get())) return component.get();
    return nullptr;
}

Engine::Component* ZelEntity::Remove(Engine::Component* aComponent) {
    const bool removable = aComponent != nullptr && aComponent->IsAttached() &&
                           &aComponent->GetGameObject() == &GetGameObject() && aComponent != &GetTransform();
    if (!removable) {
        Z::Assert(true, "Can only remove a component, other than the transform, of the entity's own object.", "ZelEntity",
                  this);
        return nullptr;
    }
    DestroyComponent(aComponent);
    // Destruction waits for the end of the frame, so the object can still be read here. Applied to
    // the dereferenced pointer, typeid gives the component's actual type, not Engine::Component.
    EventComponentRemoved.Invoke(*this, std::type_index(typeid(*aComponent)));
    return aComponent;
}

void ZelEntity::OnAddedToEngine() {
    _isAddedToEngine = true;
    EventEntityAddedToEngine.Invoke(*this);
}

void ZelEntity::OnRemovedFromEngine() {
    // Cleared before the event, so its handlers already see the entity as unregistered.
    _isAddedToEngine = false;
    EventEntityRemovedFromEngine.Invoke(*this);
}

void ZelEntity::DestroyComponent(Engine::Component* aComponent) { GetWorld().Destroy(aComponent); }

void ZelEntity::OnSiblingDestroying(Engine::Component& aSibling) {
    if (_isAddedToEngine) ZelEngine::OnComponentFreeing(*this, aSibling);
}

void ZelEntity::OnDestroy() {
    // The families must not keep a node whose components are about to go.
    if (_isAddedToEngine) ZelEngine::RemoveEntity(*this);
}

} // namespace Zelkit::Core
