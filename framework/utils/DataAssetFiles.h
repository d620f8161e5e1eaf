#pragma once
// The data files of one asset type under a resources folder, for the asset checker's rules.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Zelkit::Utils {

struct DataAssetFile {
    std::filesystem::path file;
    std::string resourcePath;  // as Resources loads it: "Pools/SandboxCrates"
};

// Every .json file whose top-level "type" is aTypeName, in path order; unreadable files are left
// to the checker's file pass.
std::vector<DataAssetFile> DataAssetFiles(const std::filesystem::path& aResourcesFolder, std::string_view aTypeName);

} // namespace Zelkit::Utils
