/*
 * Builds scene objects and routes changes in their state to whoever must react: the world hears of
 * activity changes and new components, the sibling components of additions and layer changes. A
 * Transform is in place from construction on, and the scene moves below rely on its parent link to
 * tell roots from children. The static finds simply ask the current world.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Engine {

GameObject::GameObject(World& aWorld, std::string aName) : _world(aWorld) {
    SetName(std::move(aName));
    // Put in the list directly instead of through AddComponent, so no sibling hook or world notice
    // runs for it.
    auto transform = std::make_unique<Transform>();
    transform->_gameObject = this;
    _transform = transform.get();
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool aActive) {
    if (_activeSelf == aActive) return;
    // Read before the flag changes, so the world is handed the earlier state.
    bool wasActive = _activeInHierarchy;
    _activeSelf = aActive;
    _world.OnHierarchyActiveMaybeChanged(*this, wasActive);
}

void GameObject::SetLayer(int aLayer) {
    if (_layer == aLayer) return;
    _layer = aLayer;
    // By index: a hook may add components.
    for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->OnLayerChanged();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> aComponent) {
    Component* raw = aComponent.get();
    raw->_gameObject = this;
    if (raw->Name().empty()) raw->SetName(Name());
    _components.push_back(std::move(aComponent));
    // By index: a hook may add or remove components.
    const std::size_t siblings = _components.size() - 1;
    // With two components already present, siblings is 2 and indexes 0 and 1 are told; ones a hook
    // adds land past that bound. The size test covers a hook that shrinks the list.
    for (std::size_t i = 0; i < siblings && i < _components.size(); ++i)
        if (Component* sibling = _components[i].get(); sibling != raw) sibling->OnSiblingAdded(*raw);
    _world.OnComponentAdded(*raw);
    return raw;
}

void GameObject::AdoptScene(Scene* aScene) {
    // Both removals need the old _scene, so they come before the walk overwrites it.
    if (_scene && _transform->Parent() == nullptr && _scene != aScene) _scene->RemoveRoot(*this);
    if (_scene && _transform->Parent() != nullptr) _scene->RemoveRoot(*this);
    VisitSubtree(true, [aScene](const GameObject& o) {
        const_cast<GameObject&>(o)._scene = aScene;
        return true;
    });
    if (aScene && _transform->Parent() == nullptr) aScene->AddRoot(*this);
}

GameObject* GameObject::Find(std::string_view aName) { return World::Current().Find(aName); }
GameObject* GameObject::FindWithTag(std::string_view aTag) { return World::Current().FindWithTag(aTag); }
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view aTag) {
    return World::Current().FindGameObjectsWithTag(aTag);
}

} // namespace Engine
