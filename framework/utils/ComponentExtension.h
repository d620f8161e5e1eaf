#pragma once
// The scene-object helpers called on a component (they act on its scene object), and copying a
// component's data onto another scene object.
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/ReferenceRemap.h"
#include "framework/utils/SceneObjectExtension.h"

namespace Zelkit::Extensions {

template <class T>
concept SceneComponent = std::is_base_of_v<Engine::Component, T>;

class ComponentExtension {
public:
    enum class CopyMode : std::int32_t { Add = 0, AddIfMissing = 1 };

    ComponentExtension() = delete;

    static void AwakeAndDeactivate(Engine::Component& aComponent) {
        SceneObjectExtension::AwakeAndDeactivate(aComponent.GetGameObject());
    }
    static bool IsChildOfTag(const Engine::Component& aComponent, std::string_view aTag) {
        return SceneObjectExtension::IsChildOfTag(aComponent.GetGameObject(), aTag);
    }
    static bool HasOrIsChildOfTag(const Engine::Component& aComponent, std::string_view aTag) {
        return SceneObjectExtension::HasOrIsChildOfTag(aComponent.GetGameObject(), aTag);
    }
    template <class T>
    static bool IsChildOfComponent(const Engine::Component& aComponent) {
        return SceneObjectExtension::IsChildOfComponent<T>(aComponent.GetGameObject());
    }
    template <class T>
    static bool HasOrIsChildOfComponent(const Engine::Component& aComponent) {
        return SceneObjectExtension::HasOrIsChildOfComponent<T>(aComponent.GetGameObject());
    }
    template <class T>
    static T* GetComponentInParentExtended(const Engine::Component& aComponent, bool aIncludeInactive = false) {
        return SceneObjectExtension::GetComponentInParentExtended<T>(aComponent.GetGameObject(), aIncludeInactive);
    }
    template <class T>
    static T* GetOnlyComponentInChildren(const Engine::Component& aComponent, bool aIncludeInactive = false) {
        return SceneObjectExtension::GetOnlyComponentInChildren<T>(aComponent.GetGameObject(), aIncludeInactive);
    }
    template <class T>
    static std::vector<T*> GetOnlyComponentsInChildren(const Engine::Component& aComponent,
                                                       bool aIncludeInactive = false) {
        return SceneObjectExtension::GetOnlyComponentsInChildren<T>(aComponent.GetGameObject(), aIncludeInactive);
    }

    // Copies the fields T declares in its field list onto a T on aTo: the one already there in
    // mode AddIfMissing, else a newly added one. References are copied as they are. With
    // aRemoveSource the source is destroyed (at the end of the frame), unless it is itself the
    // target. Returns the target.
    template <SceneComponent T>
    static T* CopyTo(T& aSource, Engine::GameObject& aTo, CopyMode aCopyMode = CopyMode::AddIfMissing,
                     bool aRemoveSource = false) {
        T* target = aCopyMode == CopyMode::AddIfMissing ? aTo.GetComponent<T>() : nullptr;
        if (target == nullptr) target = aTo.AddComponent<T>();
        if (target == &aSource) return target;
        const Engine::ReferenceRemap keepReferences;
        const Engine::FieldList<T> fields = Engine::FieldsOf<T>();
        for (const auto& field : fields.Fields()) field.copy(aSource, *target, keepReferences);
        if (aRemoveSource) aSource.GetWorld().Destroy(&aSource);
        return target;
    }
};

} // namespace Zelkit::Extensions
