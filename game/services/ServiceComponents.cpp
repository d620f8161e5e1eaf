/*
 * Adds the four service component types to the engine's shared component registry, so it has to
 * run before a scene that uses any of them is read.
 */
#include "game/services/ServiceComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/services/AdTestPanel.h"
#include "game/services/AdWrapper.h"
#include "game/services/RemoteConfig.h"
#include "game/services/StatsWrapper.h"

namespace Velqor {

void RegisterServiceComponents() {
    Engine::ComponentRegistry& components = Engine::ComponentRegistry::Instance();
    components.Register<StatsWrapper>();
    components.Register<RemoteConfig>();
    components.Register<AdWrapper>();
    components.Register<AdTestPanel>();
}

} // namespace Velqor
