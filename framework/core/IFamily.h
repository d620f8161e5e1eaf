#pragma once
// What ZelEngine tells every family about registered entities and their components.
#include <typeindex>

namespace Zelkit::Core {

class ZelEntity;

class IFamily {
public:
    virtual ~IFamily() = default;
    virtual void ComponentAdded(ZelEntity& aEntity, std::type_index aComponentType) = 0;
    virtual void ComponentRemoved(ZelEntity& aEntity, std::type_index aComponentType) = 0;
    virtual void EntityAdded(ZelEntity& aEntity) = 0;
    virtual void EntityRemoved(ZelEntity& aEntity) = 0;
    // Lets go of nodes whose entity or components were freed without the family being told.
    virtual void DropDeadNodes() = 0;
};

} // namespace Zelkit::Core
