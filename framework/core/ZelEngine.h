#pragma once
// The framework's one place driven by the engine: a static facade over the root scenario
// "Systems" (every frame Execute, every physics step ExecuteFixed) and over the registered entities
// and the families that keep node lists of them. Main thread only.
#include <concepts>
#include <cstdint>
#include <memory>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "framework/core/IFamily.h"
#include "framework/core/WalkSafeList.h"
#include "framework/core/ZelEntity.h"
#include "framework/core/ZelFamily.h"
#include "framework/core/ZelNodeList.h"
#include "framework/core/ZelScenario.h"

namespace Zelkit::Core {

class ZelEngine {
public:
    ZelEngine() = delete;

    // The root scenario, named "Systems". Replacing it during a pass lets that pass finish on the old one.
    static const std::shared_ptr<ZelScenario>& Scenario();
    static void SetScenario(std::shared_ptr<ZelScenario> aScenario);

    template <class T>
        requires std::derived_from<T, ISystem> && std::default_initializable<T>
    static std::shared_ptr<T> Add(std::int32_t aPriority) {
        return Root().Add<T>(aPriority);
    }
    static std::shared_ptr<ISystem> Add(std::shared_ptr<ISystem> aSystem, std::int32_t aPriority);
    template <class T>
    static std::shared_ptr<T> Remove() {
        return Root().Remove<T>();
    }
    static std::shared_ptr<ISystem> Remove(std::shared_ptr<ISystem> aSystem);
    template <class T>
    static std::shared_ptr<T> Get() {
        return Root().Get<T>();
    }

    static void Initialize();
    static void Deinitialize();
    static void Execute();
    static void ExecuteFixed();
    static void Cleanup();
    static void Disable();
    static void Enable();
    static void Reset();

    // Registers every entity below the object (not the object itself), skipping inactive objects
    // with their whole subtree. The named form finds the object among the active ones.
    static void AddEntitiesFromHierarchy(std::string_view aTransformName);
    static void AddEntitiesFromHierarchy(Engine::Transform& aParent);
    static void RemoveEntitiesFromHierarchy(std::string_view aTransformName);
    static void RemoveEntitiesFromHierarchy(Engine::Transform& aParent);

    // Registering a registered entity, or unregistering one that is not, does nothing. Only a
    // created entity (on an object that has been active) can be registered.
    static void AddEntity(ZelEntity& aEntity);
    static void RemoveEntity(ZelEntity& aEntity);

    // The live node list of node type T; its family is made on first request and offered every
    // registered entity, in registration order. A node type whose required component types repeat
    // does not compile here.
    template <class T>
        requires ZelFamilyNode<T>
    static std::shared_ptr<ZelNodeList<T>> GetNodes();
    // Forgets the family of node type T (the list itself is not consulted); entities stay registered.
    template <class T>
        requires ZelFamilyNode<T>
    static void ReleaseNodes(const std::shared_ptr<ZelNodeList<T>>& aNodes = nullptr);

    // Subscribed to every registered entity's component events.
    static void OnComponentAdded(ZelEntity& aEntity, std::type_index aComponentType);
    static void OnComponentRemoved(ZelEntity& aEntity, std::type_index aComponentType);
    // Told by a registered entity when the engine is about to free one of its components that was
    // not removed through it, so no node keeps a pointer to it.
    static void OnComponentFreeing(ZelEntity& aEntity, const Engine::Component& aComponent);

private:
    struct FamilyEntry {
        std::type_index type;
        std::shared_ptr<IFamily> family;
    };

    struct State;
    static State& GetState();
    static ZelScenario& Root() { return *Scenario(); }
    static WalkSafeList<FamilyEntry>& Families();
    static WalkSafeList<Engine::ObjectRef<ZelEntity>>& Entities();
    static IFamily* FindFamily(std::type_index aNodeType);
    static void ReleaseReplaced(State& aState);
    template <class TPass>
    static void RunPass(State& aState, TPass aPass);
    static Engine::Transform* FindHierarchy(std::string_view aTransformName);
    static void VisitEntities(Engine::Transform& aParent, void (*aVisit)(ZelEntity&));
};

template <class T>
    requires ZelFamilyNode<T>
std::shared_ptr<ZelNodeList<T>> ZelEngine::GetNodes() {
    if (IFamily* known = FindFamily(std::type_index(typeid(T)))) return static_cast<ZelFamily<T>*>(known)->Nodes();
    auto family = std::make_shared<ZelFamily<T>>();
    Families().Edit().push_back({std::type_index(typeid(T)), family});
    Entities().ForEach([&](const Engine::ObjectRef<ZelEntity>& aEntity) {
        if (ZelEntity* entity = aEntity.Get(); entity != nullptr && entity->IsAddedToEngine()) family->EntityAdded(*entity);
    });
    return family->Nodes();
}

template <class T>
    requires ZelFamilyNode<T>
void ZelEngine::ReleaseNodes(const std::shared_ptr<ZelNodeList<T>>&) {
    std::erase_if(Families().Edit(), [](const FamilyEntry& aEntry) { return aEntry.type == std::type_index(typeid(T)); });
}

} // namespace Zelkit::Core
