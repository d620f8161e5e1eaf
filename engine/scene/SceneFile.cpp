/*
 * Loads a scene in one blocking call, going from file text to parsed JSON to built objects to
 * active scene. Each stage reports failure as a list of messages, and an empty list means success.
 * Load chains ReadJson and Build, and unloads the new scene again if building fails. ReadJson
 * passes its text to ParseJson, which turns the JSON library's exceptions into messages.
 */
#include "engine/scene/SceneFile.h"

#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/World.h"
#include "engine/scene/SceneBuilder.h"

namespace Engine {

std::vector<std::string> SceneFile::Build(World& aWorld, Scene& aScene, const nlohmann::json& aDocument,
                                          const std::string& aFileLabel, std::vector<GameObject*>* aRoots) {
    SceneBuilder builder(aWorld, aScene, aDocument, aFileLabel);
    // The largest possible budget lets a call build as much as it can. The loop repeats until Step
    // reports every root built, which has to come before Finish.
    while (!builder.Step(std::numeric_limits<std::size_t>::max())) {}
    std::vector<std::string> errors = builder.Finish();
    if (aRoots) *aRoots = builder.Roots();
    return errors;
}

std::vector<std::string> SceneFile::ReadJson(const std::string& aPath, nlohmann::json& aOut) {
    std::ifstream in(aPath, std::ios::binary);
    if (!in) return {aPath + ": cannot open the file"};
    std::stringstream text;
    text << in.rdbuf();
    return ParseJson(text.str(), aPath, aOut);
}

std::vector<std::string> SceneFile::ParseJson(const std::string& aText, const std::string& aFileLabel, nlohmann::json& aOut) {
    try {
        aOut = nlohmann::json::parse(aText);
    } catch (const nlohmann::json::parse_error& e) {
        return {aFileLabel + ": (file): invalid JSON at byte " + std::to_string(e.byte) + ": " + e.what()};
    } catch (const nlohmann::json::exception& e) {
        // Numbers beyond double's range and the like.
        return {aFileLabel + ": (file): invalid JSON: " + e.what()};
    }
    return {};
}

std::vector<std::string> SceneFile::Load(World& aWorld, const std::string& aPath, const std::string& aSceneName) {
    nlohmann::json document;
    if (auto errors = ReadJson(aPath, document); !errors.empty()) return errors;
    // The scene is created only once the file has parsed, so a read or syntax error returns with
    // nothing to undo.
    Scene& scene = aWorld.CreateScene(aSceneName, false);
    auto errors = Build(aWorld, scene, document, aPath);
    if (!errors.empty()) {
        aWorld.UnloadScene(scene);
        return errors;
    }
    aWorld.SetActiveScene(scene);
    aWorld.ActivateScene(scene);
    return {};
}

} // namespace Engine
