#pragma once
// What ZelEngine tells every family about registered entities and their components.
#include <typeindex>

namespace Engine {
class Component;
}

namespace Zelkit::Core {

class ZelEntity;

class IFamily {
public:
    virtual ~IFamily() = default;
    virtual void ComponentAdded(ZelEntity& aEntity, std::type_index aComponentType) = 0;
    virtual void ComponentRemoved(ZelEntity& aEntity, std::type_index aComponentType) = 0;
    virtual void EntityAdded(ZelEntity& aEntity) = 0;
    virtual void EntityRemoved(ZelEntity& aEntity) = 0;
    // A component of the entity is about to be freed without having been removed through it (the
    // engine destroyed it directly): a node holding it must let go now.
    virtual void ComponentFreeing(ZelEntity& aEntity, const Engine::Component& aComponent) = 0;
};

} // namespace Zelkit::Core
