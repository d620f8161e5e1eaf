#pragma once
// Every component type known by name: how to make one, its field list, and the type checks
// that "#Type" selectors in data files need. Types register once at start-up.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/FieldList.h"

namespace Engine {

struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldOps<Component>> fields;
    std::function<std::vector<FieldProblem>(const Component&)> validate;  // empty when the type has no check

    const FieldOps<Component>* FindField(std::string_view aName) const;
};

class ComponentRegistry {
public:
    // Type information is process-wide, like the types themselves.
    static ComponentRegistry& Instance();

    // The type's default name comes from the cache the log reads, so the first log line naming the
    // type during play does not work it out (and allocate).
    template <class T>
        requires std::is_base_of_v<Component, T>
    const ComponentType& Register(std::string aName = CachedTypeName(typeid(T))) {
        if (const ComponentType* known = Find(std::type_index(typeid(T)))) return *known;
        ComponentType type{std::move(aName), std::type_index(typeid(T)), nullptr,
                           [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }, {}, {}};
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            type.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        if constexpr (HasValidation<T>)
            type.validate = [](const Component& c) { return static_cast<const T&>(c).Validate(); };
        const FieldList<T> list = FieldsOf<T>();
        for (auto& op : list.Fields())
            type.fields.push_back(FieldOps<Component>{
                op.name, op.typeName,
                [read = op.read](Component& c, const nlohmann::json& j, FieldReader& r) { read(static_cast<T&>(c), j, r); },
                [copy = op.copy](const Component& s, Component& d, const ReferenceRemap& m) {
                    copy(static_cast<const T&>(s), static_cast<T&>(d), m);
                },
                [write = op.write](const Component& c) { return write(static_cast<const T&>(c)); }});
        return Add(std::move(type));
    }

    const ComponentType* Find(std::string_view aName) const;
    const ComponentType* Find(std::type_index aType) const;
    const ComponentType* Find(const Component& aComponent) const { return Find(std::type_index(typeid(aComponent))); }
    std::vector<const ComponentType*> Types() const;

    // A new, unattached component of the same type, or null when the type is unknown or abstract.
    std::unique_ptr<Component> CreateLike(const Component& aComponent) const;
    void CopyFields(const Component& aSource, Component& aTarget, const ReferenceRemap& aRemap) const;

private:
    const ComponentType& Add(ComponentType aType);

    std::vector<std::unique_ptr<ComponentType>> _types;
    std::unordered_map<std::string, ComponentType*> _byName;
    std::unordered_map<std::type_index, ComponentType*> _byType;
};

} // namespace Engine
