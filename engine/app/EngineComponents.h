#pragma once

namespace Engine {

// Makes every engine component type known to data files by its name.
void RegisterEngineComponents();

} // namespace Engine
