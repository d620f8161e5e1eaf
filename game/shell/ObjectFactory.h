#pragma once
// Creates objects (views, mostly) from resource templates.
#include <string>

#include "engine/core/Transform.h"
#include "engine/scene/Resources.h"
#include "framework/logging/Z.h"

namespace Velqor {

class ObjectFactory {
public:
    ObjectFactory() = delete;

    // Instantiates the template at aPrefabPath (under aParent, taking its local values there) and
    // returns the T on the new root, else the first T among its active descendants; null when
    // nothing was created or no such component is there. The copy is parented before its creation
    // hooks run, so they see the final tree.
    template <class T>
    static T* Create(const std::string& aPrefabPath, Engine::Transform* aParent = nullptr) {
        std::shared_ptr<Engine::Template> prefab = Engine::Resources::Load(aPrefabPath);
        Engine::GameObject* created = prefab ? Engine::Instantiate(*prefab, aParent, false) : nullptr;
        if (!created) {
            Zelkit::Core::Z::Assert(true, "Can't create `" + aPrefabPath + "` prefab.");
            return nullptr;
        }
        if (T* onRoot = created->GetComponent<T>()) return onRoot;
        return created->GetComponentInChildren<T>(false);
    }
};

} // namespace Velqor
