/*
 * Makes content rules that scan scene and resource files as plain JSON, without building their
 * objects. One helper feeds the files to a rule, another walks the object entries in a file and
 * hands over their name paths, and the rule gathers its problems as text. The routing rule also
 * creates sample components, because whether a type routes callbacks is asked of a live component
 * and not of the JSON.
 */
#include "engine/scene/LintRules.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneFile.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

using ObjectVisitor = std::function<void(const nlohmann::json& aObject, const std::string& aPath)>;

// Every object entry written in the file, depth-first, with its path of names; instances of a
// template and what they override are skipped.
void VisitObjects(const nlohmann::json& aEntries, const std::string& aParentPath, const ObjectVisitor& aVisit) {
    // A missing or malformed list counts as empty here, so the walk needs no checks at its call
    // sites.
    if (!aEntries.is_array()) return;
    for (const nlohmann::json& entry : aEntries) {
        // Skipping the entry skips its "children" too, since the recursion below is not reached.
        if (!entry.is_object() || entry.contains("template")) continue;
        // An unnamed child of "Door" is reported as "Door/GameObject".
        std::string name = entry.value("name", std::string("GameObject"));
        std::string path = aParentPath.empty() ? name : aParentPath + "/" + name;
        aVisit(entry, path);
        if (auto children = entry.find("children"); children != entry.end()) VisitObjects(*children, path, aVisit);
    }
}

// Scene and template files (those with an "objects" list) under the assets folder, in name order.
void VisitFiles(const fs::path& aAssets, const std::function<void(const fs::path&, const nlohmann::json&)>& aVisit) {
    std::vector<fs::path> files;
    for (const char* folder : {"scenes", "resources"}) {
        std::error_code error;
        // A project may lack either folder; the error_code overload turns a failed lookup into a
        // skip instead of an exception.
        if (!fs::is_directory(aAssets / folder, error)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(aAssets / folder, error))
            if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory iteration has no specified order, so without the sort the reports could change
    // order between machines.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        nlohmann::json document;
        if (!SceneFile::ReadJson(file.string(), document).empty()) continue;  // told by the file pass
        if (!document.is_object() || !document.contains("objects")) continue;
        aVisit(file, document);
    }
}

const nlohmann::json& Components(const nlohmann::json& aObject) {
    // The function returns a reference, so the empty result has to be an object that outlives the
    // call.
    static const nlohmann::json kNone = nlohmann::json::array();
    auto found = aObject.find("components");
    return found != aObject.end() && found->is_array() ? *found : kNone;
}

std::string TypeOf(const nlohmann::json& aComponent) {
    return aComponent.is_object() ? aComponent.value("type", std::string()) : std::string();
}

// Whether a component of the registered type of that name passes aTest.
bool TypePasses(const std::string& aTypeName, const std::function<bool(const Component&)>& aTest) {
    // An unknown or abstract type counts as failing the test. The sample is freshly created and
    // attached to no object, so aTest can judge its type and initial values but must not rely on
    // an owner.
    const ComponentType* type = ComponentRegistry::Instance().Find(aTypeName);
    if (!type || !type->create) return false;
    std::unique_ptr<Component> sample = type->create();
    return aTest(*sample);
}

} // namespace

AssetLint::ContentRule DefaultFieldRule(std::string aType, std::string aField, std::string aWhy,
                                        std::function<bool(const fs::path&)> aApplies) {
    return [type = std::move(aType), field = std::move(aField), why = std::move(aWhy),
            applies = std::move(aApplies)](Resources&, const fs::path& aAssets) {
        std::vector<std::string> problems;
        VisitFiles(aAssets, [&](const fs::path& aFile, const nlohmann::json& aDocument) {
            if (applies && !applies(aFile)) return;
            VisitObjects(aDocument["objects"], "", [&](const nlohmann::json& aObject, const std::string& aPath) {
                // What counts is whether the key is present, not its value: a field written out
                // with its default value passes.
                for (const nlohmann::json& component : Components(aObject))
                    if (TypeOf(component) == type && !component.contains(field))
                        problems.push_back(aFile.string() + ": " + aPath + ": " + type + "." + field + ": left at the default: " + why);
            });
        });
        return problems;
    };
}

AssetLint::ContentRule CallbackRouteRule(std::vector<std::string> aListenerTypes,
                                         std::function<bool(const Component&)> aRoutesCallbacks) {
    return [listeners = std::move(aListenerTypes), routes = std::move(aRoutesCallbacks)](Resources&, const fs::path& aAssets) {
        std::vector<std::string> problems;
        VisitFiles(aAssets, [&](const fs::path& aFile, const nlohmann::json& aDocument) {
            VisitObjects(aDocument["objects"], "", [&](const nlohmann::json& aObject, const std::string& aPath) {
                bool routed = false;
                std::vector<std::string> listening;
                // The whole list is read before deciding, because a routing component may be
                // listed after the listener it serves. Listener types are compared by exact name,
                // so a subtype has to be listed itself.
                for (const nlohmann::json& component : Components(aObject)) {
                    std::string type = TypeOf(component);
                    routed = routed || TypePasses(type, routes);
                    if (std::find(listeners.begin(), listeners.end(), type) != listeners.end()) listening.push_back(type);
                }
                // One routing component clears all listeners on the object; without one, two
                // listening components give two problems.
                if (routed) return;
                for (const std::string& type : listening)
                    problems.push_back(aFile.string() + ": " + aPath + ": " + type +
                                       ": hears no contacts or triggers: put its collider, or the Rigidbody its colliders move with, on this object");
            });
        });
        return problems;
    };
}

} // namespace Engine
