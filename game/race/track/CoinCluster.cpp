/*
 * Places the group on the path at creation if asked to, then picks the variant to show on the
 * first frame.
 */
#include "game/race/track/CoinCluster.h"

#include "engine/core/GameObject.h"
#include "engine/scene/FieldList.h"
#include "game/race/track/RandomChild.h"

void CoinCluster::Fields(Engine::FieldList<CoinCluster>& aFields) {
    aFields.Inherit<PathObjectPlacer>().Add("IsPath", &CoinCluster::IsPath);
}

void CoinCluster::OnCreate() {
    if (IsPath) SetOnPath();
}

void CoinCluster::OnStart() { KeepOneChild(GetTransform()); }
