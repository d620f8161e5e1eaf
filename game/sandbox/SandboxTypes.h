#pragma once
// Registers the component types only the sandbox scene uses.
namespace Velqor {

void RegisterSandboxTypes();

} // namespace Velqor
