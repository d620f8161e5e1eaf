#pragma once
// The asset checker's rule for pool presets: a row without a template, a template whose copies
// would have no ZelPoolable, negative sizes, and a capped row whose initial copies exceed its cap
// are reported by file and field before the game runs.
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {
class Resources;
} // namespace Engine

namespace Zelkit::Pools {

std::vector<std::string> LintPoolPresets(Engine::Resources& aResources, const std::filesystem::path& aAssets);

} // namespace Zelkit::Pools
