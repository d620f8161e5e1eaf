#pragma once
// Registers every component and data asset type the game's files may name: the engine's, the
// framework's and the game's own. Called once at start by the game and by the asset checker.
namespace Velqor {

void RegisterGameTypes();

} // namespace Velqor
