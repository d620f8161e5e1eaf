/*
 * Loads each pool preset found below the resources folder and checks its rows one by one, adding a
 * line of text per problem that names the file, the row index and the field. The checks on
 * template, initial size and cap are independent, so one row can yield several lines.
 */
#include "framework/pools/PoolPresetLint.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Resources.h"
#include "framework/pools/ZelPoolPreset.h"
#include "framework/pools/ZelPoolable.h"
#include "framework/utils/DataAssetFiles.h"

namespace Zelkit::Pools {

std::vector<std::string> LintPoolPresets(Engine::Resources& aResources, const std::filesystem::path& aAssets) {
    std::vector<std::string> problems;
    for (const Utils::DataAssetFile& file : Utils::DataAssetFiles(aAssets / "resources", "ZelPoolPreset")) {
        std::vector<std::string> errors;
        const std::shared_ptr<ZelPoolPreset> preset = aResources.LoadAsset<ZelPoolPreset>(file.resourcePath, errors);
        if (!preset) continue;  // told already by the file pass
        for (std::size_t i = 0; i < preset->items.size(); ++i) {
            const ZelPoolPreset::Item& row = preset->items[i];
            const std::string at = file.file.string() + ": (file): items[" + std::to_string(i) + "].";
            const Engine::GameObject* root = row.prefab ? row.prefab->Root() : nullptr;
            // At most one template problem is told per row, as a missing root has no components to
            // look at.
            if (root == nullptr) problems.push_back(at + "prefab: no template: the pool would be empty");
            else if (root->GetComponent<ZelPoolable>() == nullptr)
                problems.push_back(at + "prefab: \"" + row.prefab.Path() + "\" has no ZelPoolable on its root");
            if (row.initialSize < 0) problems.push_back(at + "initialSize: below 0");
            // The container makes its initial copies without looking at the cap, so a cap of 5
            // with 8 initial copies is reported here; equal values pass.
            if (row.isLimitCapacity && row.maxCapacity < row.initialSize)
                problems.push_back(at + "maxCapacity: " + std::to_string(row.maxCapacity) + " is below initialSize " +
                                   std::to_string(row.initialSize));
        }
    }
    return problems;
}

} // namespace Zelkit::Pools
