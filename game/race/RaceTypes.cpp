/*
 * Enters the race's component types in the engine's shared ComponentRegistry, through which the
 * scene loader finds them. It has to run before a scene that uses these components is built.
 */
#include "game/race/RaceTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/race/movement/PlayerMovement.h"
#include "game/race/opponents/EnemyController.h"
#include "game/race/opponents/EnemyMovement.h"
#include "game/race/opponents/EnemyRandomizer.h"
#include "game/race/opponents/ModelRandomizer.h"
#include "game/race/riders/PlayerController.h"
#include "game/race/riders/RagdollBaseHelper.h"
#include "game/race/stage/StageController.h"
#include "game/race/track/BuildingSectionController.h"
#include "game/race/track/CoinCluster.h"
#include "game/race/track/HoopController.h"
#include "game/race/track/ObstacleController.h"
#include "game/race/track/WaypointController.h"
#include "game/race/triggers/DebugPlayerStopper.h"
#include "game/race/triggers/GemRotator.h"
#include "game/race/triggers/GemTrigger.h"
#include "game/race/triggers/LevelCompleteTrigger.h"
#include "game/race/triggers/NearMissController.h"
#include "game/race/triggers/ObstacleZone.h"

// A new race component needs its header above and a line here. The types are named at compile
// time, so a renamed or removed class shows up as a build error rather than when a scene loads.
void RegisterRaceTypes() {
    Engine::ComponentRegistry& registry = Engine::ComponentRegistry::Instance();
    // This one lives in the Velqor namespace, while the other race components registered here are
    // global, so the qualifier has to stay.
    registry.Register<Velqor::PlayerMovement>();
    registry.Register<EnemyMovement>();
    registry.Register<PlayerController>();
    registry.Register<EnemyController>();
    registry.Register<RagdollBaseHelper>();
    registry.Register<ModelRandomizer>();
    registry.Register<EnemyRandomizer>();
    registry.Register<CoinCluster>();
    registry.Register<HoopController>();
    registry.Register<ObstacleController>();
    registry.Register<WaypointController>();
    registry.Register<BuildingSectionController>();
    registry.Register<LevelCompleteTrigger>();
    registry.Register<GemTrigger>();
    registry.Register<GemRotator>();
    registry.Register<NearMissController>();
    registry.Register<ObstacleZone>();
    registry.Register<DebugPlayerStopper>();
    registry.Register<StageController>();
}
