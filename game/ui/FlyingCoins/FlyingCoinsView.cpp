/*
 * Registers the coin overlay's template list and container, and each entry's prefab and quantity,
 * under the names a FieldList knows them by.
 */
#include "game/ui/FlyingCoins/FlyingCoinsView.h"

#include "engine/scene/FieldList.h"

namespace Velqor {

void CoinItem::Fields(Engine::FieldList<CoinItem>& aFields) {
    aFields.Add("prefab", &CoinItem::prefab).Add("quantity", &CoinItem::quantity);
}

void FlyingCoinsView::Fields(Engine::FieldList<FlyingCoinsView>& aFields) {
    aFields.Add("coins", &FlyingCoinsView::coins).Add("coinsContainerRef", &FlyingCoinsView::coinsContainerRef);
}

} // namespace Velqor
