#pragma once
// The overlay that holds the reward coins: which coin templates the pool is made of, how many of
// each, and the panel the coins fly in (at the UI root's origin, so burst positions are root space).
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Template.h"
#include "engine/ui/UIPanel.h"
#include "game/ui/screens/UIElement.h"

namespace Engine {
template <class T>
class FieldList;
}

namespace Velqor {

struct CoinItem {
    Engine::AssetRef<Engine::Template> prefab;
    int quantity = 0;

    static void Fields(Engine::FieldList<CoinItem>& aFields);
};

class FlyingCoinsView : public UIElement {
public:
    std::vector<CoinItem> coins;
    Engine::ObjectRef<Engine::UIPanel> coinsContainerRef;

    static void Fields(Engine::FieldList<FlyingCoinsView>& aFields);
};

} // namespace Velqor
