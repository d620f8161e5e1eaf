#pragma once
// Registers the race's component types with the scene loader.
void RegisterRaceTypes();
