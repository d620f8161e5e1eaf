#pragma once
// A scene object: name, tag, layer, active flag, one Transform and its components in added order.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Engine {

class Scene;
class World;

class GameObject final : public Object {
public:
    GameObject(World& aWorld, std::string aName);
    ~GameObject() override;

    Transform& GetTransform() const { return *_transform; }
    World& GetWorld() const { return _world; }
    Scene* GetScene() const { return _scene; }

    const std::string& Tag() const { return _tag; }
    void SetTag(std::string aTag) { _tag = std::move(aTag); }
    bool CompareTag(std::string_view aTag) const { return _tag == aTag; }
    int Layer() const { return _layer; }
    // Tells the components when the layer changes.
    void SetLayer(int aLayer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool aActive);

    template <class T>
    T* AddComponent() {
        auto component = std::make_unique<T>();
        T* raw = component.get();
        AddComponent(std::move(component));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> aComponent);

    // First component of type T (subtypes match) on this object.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        return found;
    }
    // This object first, then its descendants depth-first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool aIncludeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(aIncludeInactive, [&](const GameObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool aIncludeInactive = false) const {
        std::vector<T*> found;
        GetComponentsInChildren(found, aIncludeInactive);
        return found;
    }
    // The same into a buffer the caller keeps (cleared first): once it has grown to fit, gathering
    // allocates nothing.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& aFound, bool aIncludeInactive = false) const {
        aFound.clear();
        VisitSubtree(aIncludeInactive, [&](const GameObject& o) {
            for (const auto& c : o._components)
                if (auto* t = dynamic_cast<T*>(c.get())) aFound.push_back(t);
            return true;
        });
    }
    // This object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = _transform; t; t = t->Parent())
            if (T* found = t->GetGameObject().GetComponent<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Finds over the current world's loaded scenes (active objects only).
    static GameObject* Find(std::string_view aName);
    static GameObject* FindWithTag(std::string_view aTag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view aTag);

    // Walks this object and its descendants in hierarchy order until the visitor returns false.
    template <class Visitor>
    bool VisitSubtree(bool aIncludeInactive, Visitor&& aVisitor) const {
        if (!aIncludeInactive && !_activeInHierarchy) return true;
        if (!aVisitor(*this)) return false;
        for (Transform* child : _transform->Children())
            if (!child->GetGameObject().VisitSubtree(aIncludeInactive, aVisitor)) return false;
        return true;
    }

private:
    friend class World;
    friend class Transform;
    void AdoptScene(Scene* aScene);

    World& _world;
    Scene* _scene = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::string _tag = "Untagged";
    int _layer = 0;
    int _destroyPass = 0;  // the world's destroy pass that is freeing this object; 0 when none
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
};

} // namespace Engine
