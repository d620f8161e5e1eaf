#pragma once
// Where a frame's input comes from: the platform's events, a script, or a bot.
#include <cstdint>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/math/IntSize.h"

namespace Engine {

// The frame an input source is asked about.
struct InputFrame {
    std::int64_t number = 0;  // as Time::FrameCount() counts it during that frame; the first is 1
    IntSize screenSize;       // pixels
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events that belong to aFrame, in the order they happened.
    virtual void CollectEvents(const InputFrame& aFrame, std::vector<InputEvent>& aEvents) = 0;
};

} // namespace Engine
