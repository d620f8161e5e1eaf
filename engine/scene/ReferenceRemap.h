#pragma once
// Original-to-copy map used while cloning an object tree, so references inside it follow the copy.
#include <unordered_map>

namespace Engine {

class Object;

class ReferenceRemap {
public:
    void Add(const Object* aOriginal, Object* aCopy) { _map[aOriginal] = aCopy; }
    // The copy of an object inside the cloned tree, or the object itself when it lies outside.
    Object* Map(Object* aObject) const {
        auto it = _map.find(aObject);
        return it == _map.end() ? aObject : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> _map;
};

} // namespace Engine
