#pragma once
// Registers the component types of the HUD, result screens, touch stick, tutorial widgets and
// in-world overlays with the component registry, so view templates can name them.
namespace Velqor {

void RegisterViewTypes();

} // namespace Velqor
