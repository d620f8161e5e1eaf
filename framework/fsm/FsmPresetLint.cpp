/*
 * Loads the presets found below the resources folder and inspects their data without instantiating
 * a state. Within a preset the states are checked first, then the transitions against the number
 * of states. Findings are gathered as text in that order and handed back together, so one bad
 * entry does not hide the next.
 */
#include "framework/fsm/FsmPresetLint.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Resources.h"
#include "framework/fsm/ZelFsmPreset.h"
#include "framework/fsm/ZelFsmState.h"
#include "framework/utils/DataAssetFiles.h"

namespace Zelkit::Fsm {

std::vector<std::string> LintFsmPresets(Engine::Resources& aResources, const std::filesystem::path& aAssets) {
    std::vector<std::string> problems;
    for (const Utils::DataAssetFile& file : Utils::DataAssetFiles(aAssets / "resources", "ZelFsmPreset")) {
        std::vector<std::string> errors;
        const std::shared_ptr<ZelFsmPreset> preset = aResources.LoadAsset<ZelFsmPreset>(file.resourcePath, errors);
        if (!preset) continue;  // told already by the file pass
        const std::string at = file.file.string() + ": (file): ";
        int defaults = 0;
        for (std::size_t i = 0; i < preset->states.size(); ++i) {
            const ZelFsmPreset::StateItem& state = preset->states[i];
            const std::string field = at + "states[" + std::to_string(i) + "].";
            // Null both for an unset prefab and for one without a root, so the two cases share one
            // message.
            const Engine::GameObject* root = state.prefab ? state.prefab->Root() : nullptr;
            if (root == nullptr) problems.push_back(field + "prefab: no template: the state would be left out");
            else if (root->GetComponent<ZelFsmState>() == nullptr)
                problems.push_back(field + "prefab: \"" + state.prefab.Path() + "\" has no ZelFsmState on its root");
            // The count rises only for default states and is compared with exactly 2, so three
            // defaults still give one message: the third makes it 3.
            if (state.isDefault && ++defaults == 2)
                problems.push_back(field + "isDefault: a second default state (only the first is entered)");
        }
        const int count = static_cast<int>(preset->states.size());
        for (std::size_t i = 0; i < preset->transitions.size(); ++i) {
            const ZelFsmPreset::TransitionItem& transition = preset->transitions[i];
            // Both ends are tested separately, so one transition can give two messages. With 3
            // states the valid indices are 0 to 2; -1 and 3 are reported. States without a
            // template still count here, since the indices are positions in the preset.
            for (const auto& [name, index] : {std::pair{"fromStateIndex", transition.fromStateIndex},
                                              std::pair{"toStateIndex", transition.toStateIndex}})
                if (index < 0 || index >= count)
                    problems.push_back(at + "transitions[" + std::to_string(i) + "]." + name + ": " + std::to_string(index) +
                                       " is not one of the " + std::to_string(count) + " states");
        }
    }
    return problems;
}

} // namespace Zelkit::Fsm
