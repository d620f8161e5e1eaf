/*
 * Reads the JSON content into a scratch World and gathers messages in a fixed order: project
 * settings, scenes, files under resources, then the content rules. One Resources module serves the
 * scene, resource and rule steps. A settings problem ends the run at once, while a failing scene
 * or resource file adds its messages and the loop moves on. Checkers and rules must be added
 * before Run, which only reads those lists.
 */
#include "engine/scene/AssetLint.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {
std::vector<fs::path> JsonFiles(const fs::path& aFolder) {
    std::vector<fs::path> files;
    std::error_code error;
    // With the error_code overload a missing folder gives an empty list, not an exception, so a
    // project without scenes still gets its other files checked.
    if (!fs::is_directory(aFolder, error)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(aFolder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified, so sorting keeps the problem list the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}
} // namespace

void AssetLint::AddChecker(std::string aPrefix, FileChecker aChecker) {
    _checkers.emplace_back(std::move(aPrefix), std::move(aChecker));
}

void AssetLint::AddRule(ContentRule aRule) { _rules.push_back(std::move(aRule)); }

const AssetLint::FileChecker* AssetLint::CheckerFor(const fs::path& aRelative) const {
    std::string text = aRelative.generic_string();
    // The first registered match wins: with "UI/" added before "UI/Atlas.json", that atlas file
    // goes to the "UI/" checker.
    for (const auto& [prefix, checker] : _checkers)
        if (text.rfind(prefix, 0) == 0) return &checker;
    return nullptr;
}

std::vector<std::string> AssetLint::Run() const {
    std::vector<std::string> problems;
    auto add = [&](const std::vector<std::string>& aMore) { problems.insert(problems.end(), aMore.begin(), aMore.end()); };

    World world;
    fs::path settings = _assets / "ProjectSettings.json";
    if (fs::exists(settings)) {
        if (std::string problem = world.Settings().LoadFromFile(settings.string()); !problem.empty()) {
            problems.push_back(problem);
            return problems;  // tags and layers decide what every other file means
        }
    }
    Resources& resources = world.AddModule<Resources>(world, _assets / "resources");

    for (const fs::path& file : JsonFiles(_assets / "scenes")) {
        nlohmann::json document;
        if (auto errors = SceneFile::ReadJson(file.string(), document); !errors.empty()) {
            add(errors);
            continue;
        }
        Scene& scene = world.CreateScene(file.stem().string(), false);
        add(SceneFile::Build(world, scene, document, file.string()));
        // Unloaded before the next file, so scenes do not pile up in the shared World.
        world.UnloadScene(scene);
    }

    for (const fs::path& file : JsonFiles(_assets / "resources")) {
        // As listed, not through links: a link that leaves the folder is a problem of its own.
        fs::path relative = file.lexically_relative(_assets / "resources");
        // Resource paths carry no extension: UI/Lobby.json under resources becomes "UI/Lobby".
        std::string path = (relative.parent_path() / relative.stem()).generic_string();
        if (std::string problem; resources.Resolve(path, problem).empty()) {
            problems.push_back(file.string() + ": (file): " + problem);
            continue;
        }
        if (const FileChecker* checker = CheckerFor(relative)) {
            add((*checker)(file));
            continue;
        }
        nlohmann::json document;
        if (auto errors = SceneFile::ReadJson(file.string(), document); !errors.empty()) {
            add(errors);
            continue;
        }
        std::vector<std::string> errors;
        // A file holding both keys is loaded as a template, since "objects" is tested first.
        if (document.is_object() && document.contains("objects")) resources.LoadTemplate(path, errors);
        else if (document.is_object() && document.contains("type")) resources.LoadAsset(path, errors);
        else errors.push_back(file.string() + ": (file): neither a template (\"objects\") nor a data asset (\"type\")");
        add(errors);
    }
    // Rules run even when files failed above, so a rule has to cope with resources that did not
    // load.
    for (const ContentRule& rule : _rules) add(rule(resources, _assets));
    // A broken template named by several files is told once.
    std::vector<std::string> unique;
    for (auto& p : problems)
        if (std::find(unique.begin(), unique.end(), p) == unique.end()) unique.push_back(std::move(p));
    return unique;
}

} // namespace Engine
