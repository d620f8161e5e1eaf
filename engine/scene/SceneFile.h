#pragma once
// Scene files: a JSON tree of objects with their transforms, components (type and editor fields)
// and children. References name objects of the same file by path: "@Rider/Movement/Pivot",
// "@Rider/Movement#Rigidbody". An entry {"template": "Path/Of/Template", ...} instances a template
// and applies its other keys as overrides: the n-th component entry of a type overrides the
// template's n-th component of that type and the n-th child entry with a name its n-th child of
// that name; further entries add components and children. A file with any error builds nothing.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

class GameObject;
class Scene;
class World;

class SceneFile {
public:
    // Builds the document's objects into aScene without running their hooks (the caller activates
    // the scene). On error everything built is removed again and the errors are returned, each as
    // "file: object/path: field: what is wrong".
    static std::vector<std::string> Build(World& aWorld, Scene& aScene, const nlohmann::json& aDocument,
                                          const std::string& aFileLabel, std::vector<GameObject*>* aRoots = nullptr);

    // Reads, builds and activates a scene file as a new loaded scene named aSceneName, made active.
    // On error no scene and no object remain.
    static std::vector<std::string> Load(World& aWorld, const std::string& aPath, const std::string& aSceneName);

    // Reads a JSON file; a parse error is reported with the file and position.
    static std::vector<std::string> ReadJson(const std::string& aPath, nlohmann::json& aOut);
    static std::vector<std::string> ParseJson(const std::string& aText, const std::string& aFileLabel, nlohmann::json& aOut);
};

} // namespace Engine
