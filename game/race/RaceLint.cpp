/*
 * Adds three lint rules for race assets: two about fields whose default value does harm when left
 * alone, and one about components that wait for physics callbacks.
 */
#include "game/race/RaceLint.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/LintRules.h"

void AddRaceAssetRules(Engine::AssetLint& aLint) {
    aLint.AddRule(Engine::DefaultFieldRule(
        "PathFollower", "endOfPathInstruction",
        "Loop sends whatever rides an open level path back to its start at the end; riders and placed objects want \"Stop\""));
    // The filter looks at the direct parent folder only: "scenes/Canyon.json" is covered,
    // "scenes/old/Canyon.json" is not.
    aLint.AddRule(Engine::DefaultFieldRule(
        "VirtualCamera", "priority",
        "10 makes the camera live-equal with the one the game switches to; author 0 and let the game raise it",
        [](const std::filesystem::path& aFile) { return aFile.parent_path().filename() == "scenes"; }));
    aLint.AddRule(Engine::CallbackRouteRule({"PlayerMovement", "EnemyMovement", "HoopController", "ObstacleController",
                                             "GemTrigger", "NearMissController", "ObstacleZone", "LevelCompleteTrigger"},
                                            [](const Engine::Component& aComponent) {
                                                // The casts also accept derived types, so a collider
                                                // of whatever shape or a rigidbody is enough.
                                                return dynamic_cast<const Engine::Collider*>(&aComponent) != nullptr ||
                                                       dynamic_cast<const Engine::Rigidbody*>(&aComponent) != nullptr;
                                            }));
}
