#include "engine/input/InputModule.h"

#include "engine/core/World.h"

namespace Engine {

void InputModule::OnFrameStart() {
    _state.BeginFrame();
    if (_sourceReplaced) {
        _state.Apply(InputEvent::CancelAll());
        _sourceReplaced = false;
    }
    if (!_source) return;
    // This runs before the world's clocks advance, so the frame about to run is one past the count.
    World& world = World::Current();
    InputFrame frame{world.GetTime().FrameCount() + 1, {world.ScreenWidth(), world.ScreenHeight()}};
    _events.clear();
    _source->CollectEvents(frame, _events);
    for (const InputEvent& event : _events) _state.Apply(event);
    if (_recording)
        for (const InputEvent& event : _events) _recorded.push_back({frame.number, event});
}

} // namespace Engine
