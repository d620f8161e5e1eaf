#pragma once
// An entity: a component whose scene object's other components are the entity's components.
// Registered with ZelEngine, it feeds the families, which keep a node for every entity that carries
// what a node type needs. Components added and removed through the entity notify the families.
// An entity that is destroyed while registered leaves the engine first.
#include <functional>
#include <typeindex>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/core/Event.h"

namespace Zelkit::Core {

class ZelEntity : public Engine::Behaviour {
public:
    using ComponentChangeDelegate = std::function<void(ZelEntity& aEntity, std::type_index aComponentType)>;
    using EntityDelegate = std::function<void(ZelEntity& aEntity)>;

    // After a component was added or removed through the entity.
    Event<ZelEntity&, std::type_index> EventComponentAdded;
    Event<ZelEntity&, std::type_index> EventComponentRemoved;
    Event<ZelEntity&> EventEntityAddedToEngine;
    Event<ZelEntity&> EventEntityRemovedFromEngine;

    // The engine subscribes to both events when it registers the entity: room for that now, so a
    // registration during play (a pooled label shown) allocates nothing.
    ZelEntity() {
        EventComponentAdded.Reserve(1);
        EventComponentRemoved.Reserve(1);
    }

    Engine::Transform& Transform() const { return GetTransform(); }
    Engine::Vector3 Position() const { return GetTransform().Position(); }
    void SetPosition(Engine::Vector3 aPosition) { GetTransform().SetPosition(aPosition); }
    Engine::Quaternion Rotation() const { return GetTransform().Rotation(); }
    void SetRotation(Engine::Quaternion aRotation) { GetTransform().SetRotation(aRotation); }

    // True while registered with ZelEngine.
    bool IsAddedToEngine() const { return _isAddedToEngine; }

    // A component type as a value, for the forms that take the type as an argument:
    // entity.Has(ZelEntity::ComponentType::Of<Coin>()). Like the template forms, it matches
    // components of the type and of types derived from it.
    struct ComponentType {
        std::type_index type;
        bool (*matches)(const Engine::Component* aComponent);

        template <class T>
            requires std::is_base_of_v<Engine::Component, T>
        static ComponentType Of() {
            return {std::type_index(typeid(T)),
                    [](const Engine::Component* aComponent) { return dynamic_cast<const T*>(aComponent) != nullptr; }};
        }
    };

    // The first component of the type or of a type derived from it, as the template forms.
    bool Has(const ComponentType& aType) const { return Get(aType) != nullptr; }
    Engine::Component* Get(const ComponentType& aType) const;
    template <class T>
    bool Has() const {
        return Get<T>() != nullptr;
    }
    template <class T>
    T* Get() const {
        return GetGameObject().GetComponent<T>();
    }

    template <class T>
        requires std::is_base_of_v<Engine::Component, T>
    T* Add() {
        T* component = GetGameObject().AddComponent<T>();
        EventComponentAdded.Invoke(*this, std::type_index(typeid(T)));
        return component;
    }
    // Destroys the component (at the end of the frame) and reports it; returns it, or null when it is
    // not a removable component of this entity.
    Engine::Component* Remove(Engine::Component* aComponent);
    template <class T>
    T* Remove() {
        T* component = Get<T>();
        if (component == nullptr) return nullptr;
        Remove(static_cast<Engine::Component*>(component));
        return component;
    }

    // Called by ZelEngine when it registers and unregisters the entity.
    void OnAddedToEngine();
    void OnRemovedFromEngine();

    virtual void DestroyComponent(Engine::Component* aComponent);

protected:
    void OnDestroy() override;
    void OnSiblingDestroying(Engine::Component& aSibling) override;

private:
    bool _isAddedToEngine = false;
};

} // namespace Zelkit::Core
