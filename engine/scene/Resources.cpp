/*
 * Turns resource paths into files, loads templates and data assets from them, and caches the loads
 * that succeed. Both kinds pass through Resolve first; templates are then built as objects in a
 * separate store scene, while assets are created and read by their registered type. A failed load
 * is not cached, so the next request reads the file again. The member functions hand problems back
 * to the caller, whereas the static ones work on the current world and log them.
 */
#include "engine/scene/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneFile.h"

namespace Engine {

namespace {
// Compares whole path parts, so "/data/res2" is not inside "/data/res" although the text begins
// the same. The folder itself counts as inside.
bool IsInside(const std::filesystem::path& aPath, const std::filesystem::path& aFolder) {
    auto folder = aFolder.begin();
    auto path = aPath.begin();
    for (; folder != aFolder.end(); ++folder, ++path) {
        if (folder->empty()) continue;  // a trailing separator
        if (path == aPath.end() || *path != *folder) return false;
    }
    return true;
}
} // namespace

Resources::Resources(World& aWorld, std::filesystem::path aRoot) : _world(aWorld), _root(std::move(aRoot)) {}

std::filesystem::path Resources::Resolve(std::string_view aPath, std::string& aProblem) const {
    if (aPath.empty()) {
        aProblem = "an empty resource path";
        return {};
    }
    // A backslash separates folders on Windows but is an ordinary character elsewhere, and a null
    // character ends a name in system calls, so the checks below could judge a different path from
    // the one opened.
    if (aPath.find('\\') != std::string_view::npos || aPath.find('\0') != std::string_view::npos) {
        aProblem = "resource path \"" + std::string(aPath) + "\" has a backslash or a null character";
        return {};
    }
    std::filesystem::path relative{std::string(aPath)};
    if (relative.is_absolute() || relative.has_root_path()) {
        aProblem = "resource path \"" + std::string(aPath) + "\" is absolute; resource paths are relative to " +
                   _root.string();
        return {};
    }
    // Testing part by part refuses "UI/../Menu" but lets a name such as "UI/a..b" through.
    for (const auto& part : relative)
        if (part == ".." || part == ".") {
            aProblem = "resource path \"" + std::string(aPath) + "\" may not contain \".\" or \"..\"";
            return {};
        }
    // The extension is appended as text, so a dot in the name survives: "Levels/v1.2" becomes
    // "Levels/v1.2.json".
    std::filesystem::path file = _root / (std::string(aPath) + ".json");
    std::error_code error;
    // The textual checks cannot see links, so both paths are resolved before they are compared.
    // The weak form accepts a file that does not exist, which leaves a missing file for ReadJson
    // to report.
    std::filesystem::path real = std::filesystem::weakly_canonical(file, error);
    std::filesystem::path realRoot = std::filesystem::weakly_canonical(_root, error);
    if (error || !IsInside(real, realRoot)) {
        aProblem = "resource path \"" + std::string(aPath) + "\" leads outside " + _root.string();
        return {};
    }
    return file;
}

Scene& Resources::Store() {
    // An unloaded scene: its objects are never found, never started, never drawn.
    if (!_store) _store = &_world.CreateScene("(resources)", false);
    return *_store;
}

std::shared_ptr<Template> Resources::LoadTemplate(std::string_view aPath, std::vector<std::string>& aErrors) {
    std::string key(aPath);
    // A cached template whose Root() has become null no longer counts; the file is loaded again
    // and replaces the entry.
    if (auto it = _templates.find(key); it != _templates.end() && it->second->Root()) return it->second;
    std::string problem;
    std::filesystem::path file = Resolve(aPath, problem);
    if (file.empty()) {
        aErrors.push_back(problem);
        return nullptr;
    }
    // Building a template can ask for further templates. If A instances B and B instances A, the
    // second request for A finds its key still here and stops the recursion.
    if (_loading.count(key)) {
        aErrors.push_back(file.string() + ": (file): the template instances itself");
        return nullptr;
    }
    nlohmann::json document;
    if (auto errors = SceneFile::ReadJson(file.string(), document); !errors.empty()) {
        aErrors.insert(aErrors.end(), errors.begin(), errors.end());
        return nullptr;
    }
    auto objects = document.is_object() ? document.find("objects") : document.end();
    // Both a document that is not an object and a missing "objects" key end up as end(). The
    // single root is what Template wraps below.
    if (objects == document.end() || !objects->is_array() || objects->size() != 1) {
        aErrors.push_back(file.string() + ": (file): objects: a template holds exactly one root object");
        return nullptr;
    }
    _loading.insert(key);
    std::vector<GameObject*> roots;
    std::vector<std::string> errors = SceneFile::Build(_world, Store(), document, file.string(), &roots);
    // Erased before the errors are looked at; otherwise a retry after a failed build would be
    // reported as a template instancing itself.
    _loading.erase(key);
    if (!errors.empty()) {
        aErrors.insert(aErrors.end(), errors.begin(), errors.end());
        return nullptr;
    }
    auto loaded = std::make_shared<Template>(key, *roots.front());
    _templates[key] = loaded;
    return loaded;
}

std::shared_ptr<DataAsset> Resources::LoadAsset(std::string_view aPath, std::vector<std::string>& aErrors) {
    std::string key(aPath);
    // Callers asking for the same path share one asset object, so a change made through one
    // pointer is seen through the others.
    if (auto it = _assets.find(key); it != _assets.end()) return it->second;
    std::string problem;
    std::filesystem::path file = Resolve(aPath, problem);
    if (file.empty()) {
        aErrors.push_back(problem);
        return nullptr;
    }
    nlohmann::json document;
    if (auto errors = SceneFile::ReadJson(file.string(), document); !errors.empty()) {
        aErrors.insert(aErrors.end(), errors.begin(), errors.end());
        return nullptr;
    }
    FieldReader reader(file.string());
    reader.SetResources(this);
    auto typeName = document.is_object() ? document.find("type") : document.end();
    if (typeName == document.end() || !typeName->is_string()) {
        aErrors.push_back(file.string() + ": (file): type: a data asset names its \"type\"");
        return nullptr;
    }
    const DataAssetType* type = DataAssetRegistry::Instance().Find(typeName->get<std::string>());
    if (!type) {
        aErrors.push_back(file.string() + ": (file): type: unknown data asset type \"" + typeName->get<std::string>() + "\"");
        return nullptr;
    }
    std::shared_ptr<DataAsset> asset = type->create();
    type->read(*asset, document, reader);
    if (reader.HasErrors()) {
        aErrors.insert(aErrors.end(), reader.Errors().begin(), reader.Errors().end());
        return nullptr;
    }
    // The name is the last path part without ".json": "UI/Theme" gives "Theme".
    asset->SetName(file.stem().string());
    _assets[key] = asset;
    return asset;
}

// Null covers both a missing current world and a world without this module.
Resources* Resources::Current() {
    World* world = World::TryCurrent();
    return world ? world->GetModule<Resources>() : nullptr;
}

void Resources::Report(const std::vector<std::string>& aErrors) {
    for (const auto& e : aErrors) Log::Error(e);
}

std::shared_ptr<Template> Resources::Load(std::string_view aPath) {
    Resources* resources = Current();
    if (!resources) return nullptr;
    std::vector<std::string> errors;
    std::shared_ptr<Template> loaded = resources->LoadTemplate(aPath, errors);
    Report(errors);
    return loaded;
}

GameObject* Instantiate(const Template& aTemplate, Transform* aParent, bool aWorldPositionStays) {
    GameObject* root = aTemplate.Root();
    // A template can outlive its root object, in which case there is nothing to copy.
    if (!root) return nullptr;
    return Instantiate(*root, aParent, aWorldPositionStays);
}

} // namespace Engine
