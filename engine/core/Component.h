#pragma once
#include <cstddef>
#include <new>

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
    // Another component of this object is about to be freed on its own (the object stays): the
    // last moment to let go of pointers to it. Its OnDestroy has run.
    virtual void OnSiblingDestroying(Component& aSibling) {}
    // Another component was just added to this object (before its own hooks run).
    virtual void OnSiblingAdded(Component& aSibling) {}
    // The object was given another layer.
    virtual void OnLayerChanged() {}
    // The scene reader or Instantiate has just set this component's fields, whether or not its
    // object is active (and on a template's objects too): the moment to size storage by them, so
    // that a first activation during play allocates nothing. May come more than once.
    virtual void OnFieldsRead() {}

    // Lower runs first within each pass; ties keep creation order.
    virtual int ExecutionOrder() const { return 0; }

    bool IsCreated() const { return _created; }
    bool IsAttached() const { return _gameObject != nullptr; }

    // Components of one size share blocks of slots (main thread, as objects are), so the
    // behaviours of a type sit side by side and a pass over them reads memory in order; ownership
    // stays with std::unique_ptr<Component>. Over-aligned types use the heap.
    static void* operator new(std::size_t aSize);
    static void operator delete(void* aMemory, std::size_t aSize) noexcept;
    static void* operator new(std::size_t aSize, std::align_val_t aAlignment) { return ::operator new(aSize, aAlignment); }
    static void operator delete(void* aMemory, std::size_t aSize, std::align_val_t aAlignment) noexcept {
        ::operator delete(aMemory, aSize, aAlignment);
    }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* _gameObject = nullptr;
    bool _created = false;
};

} // namespace Engine
