/*
 * Owns the registered ComponentType records and looks them up by data-file name or by C++ type.
 * Creating and copying components both start from the runtime type of the given component, then
 * use the functions stored in its record.
 */
#include "engine/scene/ComponentRegistry.h"

#include "engine/core/Log.h"

namespace Engine {

const FieldOps<Component>* ComponentType::FindField(std::string_view aName) const {
    for (const auto& f : fields)
        if (f.name == aName) return &f;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType& ComponentRegistry::Add(ComponentType aType) {
    auto owned = std::make_unique<ComponentType>(std::move(aType));
    ComponentType& type = *owned;
    // A second type with a taken name loses only the name lookup; it is still found by type and
    // listed by Types().
    if (_byName.count(type.name))
        Log::Error("Component type name \"" + type.name + "\" is registered twice; data files reach the first one");
    else
        _byName[type.name] = &type;
    _byType.emplace(type.type, &type);
    // The unique_ptr keeps the record's address fixed while the vector grows, which both maps and
    // returned references rely on.
    _types.push_back(std::move(owned));
    return type;
}

const ComponentType* ComponentRegistry::Find(std::string_view aName) const {
    auto it = _byName.find(std::string(aName));
    return it == _byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index aType) const {
    auto it = _byType.find(aType);
    return it == _byType.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::Types() const {
    std::vector<const ComponentType*> all;
    for (const auto& t : _types) all.push_back(t.get());
    return all;
}

std::unique_ptr<Component> ComponentRegistry::CreateLike(const Component& aComponent) const {
    const ComponentType* type = Find(aComponent);
    if (!type || !type->create) return nullptr;
    return type->create();
}

void ComponentRegistry::CopyFields(const Component& aSource, Component& aTarget, const ReferenceRemap& aRemap) const {
    const ComponentType* type = Find(aSource);
    if (!type) return;
    // The copy functions cast both sides to the source's type without a check, so aTarget must be
    // of that type, as CreateLike makes it.
    for (const auto& f : type->fields) f.copy(aSource, aTarget, aRemap);
}

} // namespace Engine
