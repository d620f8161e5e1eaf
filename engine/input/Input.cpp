/*
 * Answers each query from whichever world is current at the moment of the call, keeping nothing
 * but an empty fallback state.
 */
#include "engine/input/Input.h"

#include "engine/core/World.h"
#include "engine/input/InputModule.h"

namespace Engine {

const InputState& Input::State() {
    static const InputState kNoInput;
    const InputModule* module = World::Current().GetModule<InputModule>();
    return module ? module->State() : kNoInput;
}

IntSize Input::ScreenSize() {
    const World& world = World::Current();
    return {world.ScreenWidth(), world.ScreenHeight()};
}

} // namespace Engine
