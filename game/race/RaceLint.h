#pragma once
// The asset checker's rules for the race's authoring traps.
namespace Engine {
class AssetLint;
}

// Followers left on Loop, scene cameras left at the default priority, and race components that
// listen for contacts or triggers on an object where none arrive.
void AddRaceAssetRules(Engine::AssetLint& aLint);
