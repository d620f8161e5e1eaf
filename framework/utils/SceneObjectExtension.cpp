/*
 * Answers tag questions by walking parent links from an object's transform up to the root, and
 * switches an object on and off in one call.
 */
#include "framework/utils/SceneObjectExtension.h"

namespace Zelkit::Extensions {

void SceneObjectExtension::AwakeAndDeactivate(Engine::GameObject& aGo) {
    aGo.SetActive(true);
    aGo.SetActive(false);
}

bool SceneObjectExtension::IsChildOfTag(const Engine::GameObject& aGo, std::string_view aTag) {
    const Engine::Transform* parent = aGo.GetTransform().Parent();
    // Starting one level up leaves the object's own tag out; a root has no parent and gives false.
    return parent && HasOrIsChildOfTag(parent->GetGameObject(), aTag);
}

bool SceneObjectExtension::HasOrIsChildOfTag(const Engine::GameObject& aGo, std::string_view aTag) {
    for (const Engine::Transform* t = &aGo.GetTransform(); t; t = t->Parent()) {
        if (t->GetGameObject().CompareTag(aTag)) return true;
    }
    return false;
}

} // namespace Zelkit::Extensions
