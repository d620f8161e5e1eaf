#pragma once
// Input from a timeline of actions keyed by frame number (as Time::FrameCount() counts frames; the
// first frame is 1). Tests write timelines up front; a bot appends actions for coming frames while
// the game runs. Actions of one frame happen in the order they were added.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/input/InputSource.h"

namespace Engine {

class ScriptedInputSource : public InputSource {
public:
    // The first frame not yet played; actions may be added for it and any later frame.
    // Adding for an earlier frame throws std::invalid_argument.
    std::int64_t NextFrame() const { return _nextFrame; }

    void Add(std::int64_t aFrame, const InputEvent& aEvent);
    void Press(std::int64_t aFrame, Vector2 aPosition, int aTouchId = 0);
    void Move(std::int64_t aFrame, Vector2 aPosition, int aTouchId = 0);
    void Release(std::int64_t aFrame, Vector2 aPosition, int aTouchId = 0);
    void KeyDown(std::int64_t aFrame, Key aKey);
    void KeyUp(std::int64_t aFrame, Key aKey);

    // Press and release both on aFrame.
    void Tap(std::int64_t aFrame, Vector2 aPosition, int aTouchId = 0);
    // Press on aFirstFrame, held through the frames between, released on aLastFrame (> aFirstFrame).
    void Hold(std::int64_t aFirstFrame, std::int64_t aLastFrame, Vector2 aPosition, int aTouchId = 0);
    // Press at aFrom on aFirstFrame, moving in equal steps each frame to reach aTo on aLastFrame
    // (> aFirstFrame), where it is released.
    void Drag(std::int64_t aFirstFrame, std::int64_t aLastFrame, Vector2 aFrom, Vector2 aTo, int aTouchId = 0);

    // Hands over every action due by aFrame: a source that starts late plays what it missed first.
    void CollectEvents(const InputFrame& aFrame, std::vector<InputEvent>& aEvents) override;

private:
    std::map<std::int64_t, std::vector<InputEvent>> _timeline;
    std::int64_t _nextFrame = 1;
};

} // namespace Engine
