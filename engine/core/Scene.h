#pragma once
// A loaded set of root objects. The world owns the objects; a scene lists its roots in order.
#include <string>
#include <vector>

namespace Engine {

class GameObject;

class Scene {
public:
    Scene(std::string aName, int aHandle) : _name(std::move(aName)), _handle(aHandle) {}

    const std::string& Name() const { return _name; }
    int Handle() const { return _handle; }
    // Loaded scenes are searched by finds; a scene being built is not yet loaded.
    bool IsLoaded() const { return _loaded; }
    const std::vector<GameObject*>& RootObjects() const { return _roots; }
    int RootCount() const { return static_cast<int>(_roots.size()); }
    int RootIndexOf(const GameObject& aObject) const;
    void SetRootIndex(GameObject& aObject, int aIndex);

private:
    friend class World;
    friend class GameObject;
    void AddRoot(GameObject& aObject);
    void RemoveRoot(GameObject& aObject);

    std::string _name;
    int _handle;
    bool _loaded = false;
    std::vector<GameObject*> _roots;
};

} // namespace Engine
