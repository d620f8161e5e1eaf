/*
 * Hands the two pool components to the component registry and the preset to the separate
 * data-asset registry, as a preset is an asset and not part of an object.
 */
#include "framework/pools/PoolComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/DataAsset.h"
#include "framework/pools/ZelPoolLoader.h"
#include "framework/pools/ZelPoolPreset.h"
#include "framework/pools/ZelPoolable.h"

namespace Zelkit::Pools {

void RegisterPoolTypes() {
    Engine::ComponentRegistry& components = Engine::ComponentRegistry::Instance();
    components.Register<ZelPoolable>();
    components.Register<ZelPoolLoader>();
    Engine::DataAssetRegistry::Instance().Register<ZelPoolPreset>();
}

} // namespace Zelkit::Pools
