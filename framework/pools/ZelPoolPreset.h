#pragma once
// A data asset listing pools to make: one row per template, with its initial size and growth.
#include <vector>

#include "engine/scene/AssetRef.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Template.h"

namespace Zelkit::Pools {

class ZelPoolPreset : public Engine::DataAsset {
public:
    struct Item {
        Engine::AssetRef<Engine::Template> prefab;  // its root's name is the pool's name
        int initialSize = 0;
        bool isGrow = false;
        bool isLimitCapacity = false;
        int maxCapacity = 0;  // copies the pool may create in all, when capped
        bool isOpened = false;  // editor display state only

        static void Fields(Engine::FieldList<Item>& f) {
            f.Add("prefab", &Item::prefab)
                .Add("initialSize", &Item::initialSize)
                .Add("isGrow", &Item::isGrow)
                .Add("isLimitCapacity", &Item::isLimitCapacity)
                .Add("maxCapacity", &Item::maxCapacity)
                .Add("isOpened", &Item::isOpened);
        }
    };

    std::vector<Item> items;

    static void Fields(Engine::FieldList<ZelPoolPreset>& f) { f.Add("items", &ZelPoolPreset::items); }
};

} // namespace Zelkit::Pools
