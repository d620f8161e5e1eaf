#pragma once

namespace Engine {

class AssetLint;

// Makes every engine component type known to data files by its name.
void RegisterEngineComponents();

// Teaches the asset checker the engine's own data formats (animator controllers, the sprite atlas).
void AddEngineAssetCheckers(AssetLint& aLint);

} // namespace Engine
