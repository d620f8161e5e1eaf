#pragma once
// Hierarchy queries and activation helpers on scene objects.
#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/logging/Z.h"

namespace Zelkit::Extensions {

class SceneObjectExtension {
public:
    SceneObjectExtension() = delete;

    // Activates the object and deactivates it again at once, so that its creation hooks run.
    static void AwakeAndDeactivate(Engine::GameObject& aGo);

    // Whether some ancestor carries the tag; the second form also tests the object itself.
    static bool IsChildOfTag(const Engine::GameObject& aGo, std::string_view aTag);
    static bool HasOrIsChildOfTag(const Engine::GameObject& aGo, std::string_view aTag);

    // Whether some ancestor has a component of type T; the second form also tests the object itself.
    template <class T>
    static bool IsChildOfComponent(const Engine::GameObject& aGo) {
        const Engine::Transform* parent = aGo.GetTransform().Parent();
        return parent && HasOrIsChildOfComponent<T>(parent->GetGameObject());
    }
    template <class T>
    static bool HasOrIsChildOfComponent(const Engine::GameObject& aGo) {
        for (const Engine::Transform* t = &aGo.GetTransform(); t; t = t->Parent()) {
            if (t->GetGameObject().GetComponent<T>()) return true;
        }
        return false;
    }

    // From the object itself upward, the first T on an object that is active in the hierarchy
    // (on any object when aIncludeInactive); null when there is none.
    template <class T>
    static T* GetComponentInParentExtended(const Engine::GameObject& aGo, bool aIncludeInactive = false) {
        for (const Engine::Transform* t = &aGo.GetTransform(); t; t = t->Parent()) {
            const Engine::GameObject& go = t->GetGameObject();
            if (!aIncludeInactive && !go.ActiveInHierarchy()) continue;
            if (T* found = go.GetComponent<T>()) return found;
        }
        return nullptr;
    }

    // The first T in the object's hierarchy that is not on the object itself: the first one found
    // when it sits below, otherwise the second one found. Null (reported) when there is none at all.
    template <class T>
    static T* GetOnlyComponentInChildren(const Engine::GameObject& aGo, bool aIncludeInactive = false) {
        const std::vector<T*> found = aGo.GetComponentsInChildren<T>(aIncludeInactive);
        if (found.empty()) {
            Core::Z::Warning(Core::Z::Format("GetOnlyComponentInChildren: no {} in the hierarchy of {}",
                                             Engine::UnqualifiedTypeName(typeid(T)), aGo.ToString()),
                             "SceneObjectExtension", &aGo);
            return nullptr;
        }
        if (&found.front()->GetGameObject() != &aGo) return found.front();
        return found.size() > 1 ? found[1] : nullptr;
    }

    // Every T in the object's hierarchy, in hierarchy order, without the one on the object itself.
    template <class T>
    static std::vector<T*> GetOnlyComponentsInChildren(const Engine::GameObject& aGo, bool aIncludeInactive = false) {
        std::vector<T*> found = aGo.GetComponentsInChildren<T>(aIncludeInactive);
        const auto own = std::find(found.begin(), found.end(), aGo.GetComponent<T>());
        if (own != found.end()) found.erase(own);
        return found;
    }
};

} // namespace Zelkit::Extensions
