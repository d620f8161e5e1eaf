/*
 * Keeps the scene's root objects as an ordered list of pointers, searched by address. An object is
 * listed at most once: AddRoot skips one already present, and SetRootIndex removes it before
 * inserting it again.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace Engine {

int Scene::RootIndexOf(const GameObject& aObject) const {
    auto it = std::find(_roots.begin(), _roots.end(), &aObject);
    return it == _roots.end() ? -1 : static_cast<int>(it - _roots.begin());
}

void Scene::SetRootIndex(GameObject& aObject, int aIndex) {
    auto it = std::find(_roots.begin(), _roots.end(), &aObject);
    if (it == _roots.end()) return;
    _roots.erase(it);
    // Clamped after the removal: with three roots the valid range is 0 to 2, and 2 puts the object
    // last.
    aIndex = std::clamp(aIndex, 0, static_cast<int>(_roots.size()));
    _roots.insert(_roots.begin() + aIndex, &aObject);
}

void Scene::AddRoot(GameObject& aObject) {
    if (std::find(_roots.begin(), _roots.end(), &aObject) == _roots.end()) _roots.push_back(&aObject);
}

void Scene::RemoveRoot(GameObject& aObject) { std::erase(_roots, &aObject); }

} // namespace Engine
