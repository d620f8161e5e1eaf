#pragma once
// Registers the framework core's scene components (ZelEntity) with the engine's component registry,
// so that scene and template files can name them and Instantiate can copy them.
namespace Zelkit::Core {

void RegisterCoreComponents();

} // namespace Zelkit::Core
