#pragma once
// Registers the pools' scene components and preset asset, so that data files can name them.
namespace Zelkit::Pools {

void RegisterPoolTypes();

} // namespace Zelkit::Pools
