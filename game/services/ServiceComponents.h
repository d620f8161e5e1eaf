#pragma once
// Registers the ads, analytics and remote-config components with the scene reader.
namespace Velqor {
void RegisterServiceComponents();
}
