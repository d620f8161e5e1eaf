#pragma once
// A group of coins in several authored variants (children): one is kept at random. Placed on the
// path when IsPath, else left where it was authored.
#include "game/race/track/PathObjectPlacer.h"

class CoinCluster : public PathObjectPlacer {
public:
    bool IsPath = true;

    static void Fields(Engine::FieldList<CoinCluster>& aFields);

    void OnCreate() override;
    void OnStart() override;
};
