/*
 * Makes ZelEntity known to the engine's shared component registry through one explicit call.
 */
#include "framework/core/CoreComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/core/ZelEntity.h"

namespace Zelkit::Core {

void RegisterCoreComponents() { Engine::ComponentRegistry::Instance().Register<ZelEntity>(); }

} // namespace Zelkit::Core
