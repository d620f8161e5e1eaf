#pragma once
// Registers every component and data asset type the game's files may name: the engine's, the
// framework's and the game's own. Called once at start by the game and by the asset checker.
namespace Engine {
class AssetLint;
}

namespace Velqor {

void RegisterGameTypes();

// The game's rules over its content: every level of the levels preset is a scene, and at least
// one level may be chosen at random.
void AddGameAssetRules(Engine::AssetLint& aLint);

} // namespace Velqor
