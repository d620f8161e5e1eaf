/*
 * Enters the agent in the component registry and the preset in the data-asset registry, which are
 * separate, so neither call covers the other.
 */
#include "framework/fsm/FsmComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/DataAsset.h"
#include "framework/fsm/ZelFsmAgent.h"
#include "framework/fsm/ZelFsmPreset.h"

namespace Zelkit::Fsm {

void RegisterFsmTypes() {
    Engine::ComponentRegistry::Instance().Register<ZelFsmAgent>();
    Engine::DataAssetRegistry::Instance().Register<ZelFsmPreset>();
}

} // namespace Zelkit::Fsm
