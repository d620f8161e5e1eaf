#pragma once
// A loaded template (prefab): a dormant object tree kept out of every loaded scene, cloned by
// Instantiate. Its objects never get hooks and are never found by finds.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/scene/Instantiate.h"

namespace Engine {

class Transform;

class Template {
public:
    Template(std::string aPath, GameObject& aRoot) : _path(std::move(aPath)), _root(&aRoot) {}

    const std::string& Path() const { return _path; }
    // Null once the world that holds the template has ended.
    GameObject* Root() const { return _root.Get(); }

private:
    std::string _path;
    ObjectRef<GameObject> _root;
};

// A copy of the template's tree (named like any clone), in the active scene or under aParent.
GameObject* Instantiate(const Template& aTemplate, Transform* aParent = nullptr, bool aWorldPositionStays = false);

} // namespace Engine
