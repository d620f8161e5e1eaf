/*
 * Hands the six sandbox component types to the engine's shared component registry in one call; a
 * new sandbox component needs its header included above and a line of its own in the function to
 * be registered with them.
 */
#include "game/sandbox/SandboxTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/sandbox/SandboxCameraSwitch.h"
#include "game/sandbox/SandboxCrateSpawner.h"
#include "game/sandbox/SandboxJumper.h"
#include "game/sandbox/SandboxRagdollSwitch.h"
#include "game/sandbox/SandboxSignalState.h"
#include "game/sandbox/SandboxTriggerLog.h"

namespace Velqor {

void RegisterSandboxTypes() {
    Engine::ComponentRegistry& registry = Engine::ComponentRegistry::Instance();
    registry.Register<SandboxCameraSwitch>();
    registry.Register<SandboxTriggerLog>();
    registry.Register<SandboxJumper>();
    registry.Register<SandboxRagdollSwitch>();
    registry.Register<SandboxCrateSpawner>();
    registry.Register<SandboxSignalState>();
}

} // namespace Velqor
