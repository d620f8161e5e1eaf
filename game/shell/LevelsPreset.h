#pragma once
// The level scenes in play order, authored as a data asset (resources/LevelsPreset.json).
#include <string>
#include <vector>

#include "engine/scene/DataAsset.h"

namespace Velqor {

struct LevelItem {
    std::string sceneName;
    bool isAllowForRandomSelection = false;

    static void Fields(Engine::FieldList<LevelItem>& f) {
        f.Add("sceneName", &LevelItem::sceneName).Add("isAllowForRandomSelection", &LevelItem::isAllowForRandomSelection);
    }
};

class LevelsPreset : public Engine::DataAsset {
public:
    std::vector<LevelItem> levels;

    static void Fields(Engine::FieldList<LevelsPreset>& f) { f.Add("levels", &LevelsPreset::levels); }
};

} // namespace Velqor
