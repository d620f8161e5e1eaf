#pragma once
// Templates and data assets by path under the resources folder ("UI/LobbyView/LobbyView" names
// resources/UI/LobbyView/LobbyView.json). Loaded once and cached; paths never leave the folder.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/WorldModule.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Template.h"

namespace Engine {

class Scene;
class World;

class Resources final : public WorldModule {
public:
    Resources(World& aWorld, std::filesystem::path aRoot);

    const std::filesystem::path& Root() const { return _root; }

    // Null with the problems in aErrors (each naming the file, object path and field) when the
    // resource is missing or broken.
    std::shared_ptr<Template> LoadTemplate(std::string_view aPath, std::vector<std::string>& aErrors);
    std::shared_ptr<DataAsset> LoadAsset(std::string_view aPath, std::vector<std::string>& aErrors);
    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view aPath, std::vector<std::string>& aErrors) {
        std::shared_ptr<DataAsset> asset = LoadAsset(aPath, aErrors);
        if (!asset) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(asset);
        const DataAsset& loaded = *asset;
        if (!typed) aErrors.push_back(std::string(aPath) + ": is a " + UnqualifiedTypeName(typeid(loaded)) +
                                      ", not a " + UnqualifiedTypeName(typeid(T)));
        return typed;
    }

    // The file a resource path names, or an empty path with the reason in aProblem when the path
    // is malformed or leads outside the resources folder (through "..", an absolute path or a link).
    std::filesystem::path Resolve(std::string_view aPath, std::string& aProblem) const;

    // Facade on the current world's resources; problems go to the engine log, absent gives null.
    static std::shared_ptr<Template> Load(std::string_view aPath);
    template <class T>
    static std::shared_ptr<T> Load(std::string_view aPath) {
        Resources* resources = Current();
        if (!resources) return nullptr;
        std::vector<std::string> errors;
        std::shared_ptr<T> asset = resources->LoadAsset<T>(aPath, errors);
        Report(errors);
        return asset;
    }

private:
    static Resources* Current();
    static void Report(const std::vector<std::string>& aErrors);
    Scene& Store();

    World& _world;
    std::filesystem::path _root;
    Scene* _store = nullptr;
    std::unordered_map<std::string, std::shared_ptr<Template>> _templates;
    std::unordered_map<std::string, std::shared_ptr<DataAsset>> _assets;
    std::unordered_set<std::string> _loading;  // templates being read, to refuse a template that instances itself
};

} // namespace Engine
