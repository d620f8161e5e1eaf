#pragma once
// Checks every data file under an assets folder the way the game reads them: scenes, templates
// and typed data assets through the registered component and asset types (parse, types, fields,
// references, resource paths), and other formats through checkers registered for their folder.
// Nothing runs: objects are built dormant and removed again.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class Resources;

class AssetLint {
public:
    // Returns the problems in a file (each "file: object/path: field: what is wrong").
    using FileChecker = std::function<std::vector<std::string>(const std::filesystem::path&)>;

    explicit AssetLint(std::filesystem::path aAssetsFolder) : _assets(std::move(aAssetsFolder)) {}

    // Files whose path under resources/ starts with aPrefix ("Animators/", "UI/Atlas.json") are
    // checked by aChecker instead of as templates or data assets.
    void AddChecker(std::string aPrefix, FileChecker aChecker);

    // A rule over the whole content, run after every file was read (for example: every level a
    // preset names is a scene). It gets the loaded resources and the assets folder.
    using ContentRule = std::function<std::vector<std::string>(Resources&, const std::filesystem::path&)>;
    void AddRule(ContentRule aRule);

    // Every problem found, in file order; empty when the folder is clean.
    std::vector<std::string> Run() const;

private:
    const FileChecker* CheckerFor(const std::filesystem::path& aRelative) const;

    std::filesystem::path _assets;
    std::vector<std::pair<std::string, FileChecker>> _checkers;
    std::vector<ContentRule> _rules;
};

} // namespace Engine
