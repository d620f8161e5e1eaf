#pragma once
// Registers the state-machine agent and preset asset, so that data files can name them. State
// behaviours are a game's own types and are registered by the game.
namespace Zelkit::Fsm {

void RegisterFsmTypes();

} // namespace Zelkit::Fsm
