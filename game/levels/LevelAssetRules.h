#pragma once
// The asset checker's rules for level scenes: what a level must hold for the race to run on it.
// Each problem reads "file: object/path: field: what is wrong".
#include <string>
#include <vector>

namespace Engine {
class AssetLint;
class Scene;
} // namespace Engine

namespace Velqor {

// Problems of one level scene, built dormant: a root "Stage" with exactly one StageController whose
// levelPath has at least two anchors and a road generator; obstacles that carry a collider; one
// active object tagged "Waypoint" with waypoints below it; placing windows within 0..100 percent;
// riders' path followers that stop at the end of the path.
std::vector<std::string> CheckLevel(const Engine::Scene& aScene, const std::string& aFile);

// Runs CheckLevel over every level the levels preset names.
void AddLevelAssetRules(Engine::AssetLint& aLint);

} // namespace Velqor
