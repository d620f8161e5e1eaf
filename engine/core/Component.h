#pragma once
#include "engine/core/Object.h"

namespace Engine {

class GameObject;
class Transform;
class World;

// Something attached to a scene object. Owned by its GameObject.
class Component : public Object {
public:
    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view aTag) const;

    // Hooks of the component's life; behaviours add the per-frame ones.
    virtual void OnCreate() {}
    virtual void OnDestroy() {}
    // The object's transform, or one of its ancestors', was given another parent.
    virtual void OnTransformParentChanged() {}

    // Lower runs first within each pass; ties keep creation order.
    virtual int ExecutionOrder() const { return 0; }

    bool IsCreated() const { return _created; }
    bool IsAttached() const { return _gameObject != nullptr; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* _gameObject = nullptr;
    bool _created = false;
};

} // namespace Engine
