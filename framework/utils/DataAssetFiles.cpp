/*
 * Walks the folder tree, parses each .json file and keeps those of the wanted type, then sorts by
 * path because directory iteration has no set order. A folder that does not exist gives an empty
 * list.
 */
#include "framework/utils/DataAssetFiles.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

namespace Zelkit::Utils {

std::vector<DataAssetFile> DataAssetFiles(const std::filesystem::path& aResourcesFolder, std::string_view aTypeName) {
    std::vector<DataAssetFile> found;
    std::error_code error;
    if (!std::filesystem::is_directory(aResourcesFolder, error)) return found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(aResourcesFolder, error)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream stream(entry.path());
        const nlohmann::json json = nlohmann::json::parse(stream, nullptr, false);
        // Malformed JSON becomes a discarded value, not an exception, and fails is_object. The
        // contains test must precede the lookup, as a const object cannot supply a missing key.
        if (!json.is_object() || !json.contains("type") || !json["type"].is_string() ||
            json["type"].get<std::string>() != aTypeName)
            continue;
        std::filesystem::path resource = entry.path().lexically_relative(aResourcesFolder);
        // Pools/SandboxCrates.json becomes Pools/SandboxCrates, with forward slashes on every
        // platform.
        resource.replace_extension();
        found.push_back({entry.path(), resource.generic_string()});
    }
    std::sort(found.begin(), found.end(), [](const DataAssetFile& a, const DataAssetFile& b) { return a.file < b.file; });
    return found;
}

} // namespace Zelkit::Utils
