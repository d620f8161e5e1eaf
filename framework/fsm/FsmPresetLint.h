#pragma once
// The asset checker's rule for state-machine presets: what the agent would report when it builds
// one (a state without a template or without a ZelFsmState behaviour, a transition outside the
// states, several default states) is reported by file and field before the game runs.
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {
class Resources;
} // namespace Engine

namespace Zelkit::Fsm {

std::vector<std::string> LintFsmPresets(Engine::Resources& aResources, const std::filesystem::path& aAssets);

} // namespace Zelkit::Fsm
