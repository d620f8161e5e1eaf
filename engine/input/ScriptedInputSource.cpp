/*
 * Plays back input events stored by frame number. The helper methods all build events and pass
 * them through Add, which refuses frames already played. CollectEvents moves what is due to the
 * caller and advances _nextFrame, the limit Add checks against.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Engine {
namespace {

void RequireLater(std::int64_t aFirstFrame, std::int64_t aLastFrame, const char* aAction) {
    // An equal frame is refused too; a press and release on one frame is what Tap is for.
    if (aLastFrame <= aFirstFrame)
        throw std::invalid_argument(std::string("ScriptedInputSource: ") + aAction + " must end after it starts (frames " +
                                    std::to_string(aFirstFrame) + " to " + std::to_string(aLastFrame) + ")");
}

} // namespace

void ScriptedInputSource::Add(std::int64_t aFrame, const InputEvent& aEvent) {
    if (aFrame < _nextFrame)
        throw std::invalid_argument("ScriptedInputSource: frame " + std::to_string(aFrame) +
                                    " has already been played (the next frame is " + std::to_string(_nextFrame) + ")");
    _timeline[aFrame].push_back(aEvent);
}

void ScriptedInputSource::Press(std::int64_t aFrame, Vector2 aPosition, int aTouchId) {
    Add(aFrame, InputEvent::Press(aTouchId, aPosition));
}

void ScriptedInputSource::Move(std::int64_t aFrame, Vector2 aPosition, int aTouchId) {
    Add(aFrame, InputEvent::Move(aTouchId, aPosition));
}

void ScriptedInputSource::Release(std::int64_t aFrame, Vector2 aPosition, int aTouchId) {
    Add(aFrame, InputEvent::Release(aTouchId, aPosition));
}

void ScriptedInputSource::KeyDown(std::int64_t aFrame, Key aKey) { Add(aFrame, InputEvent::KeyDown(aKey)); }

void ScriptedInputSource::KeyUp(std::int64_t aFrame, Key aKey) { Add(aFrame, InputEvent::KeyUp(aKey)); }

void ScriptedInputSource::Tap(std::int64_t aFrame, Vector2 aPosition, int aTouchId) {
    Press(aFrame, aPosition, aTouchId);
    Release(aFrame, aPosition, aTouchId);
}

void ScriptedInputSource::Hold(std::int64_t aFirstFrame, std::int64_t aLastFrame, Vector2 aPosition, int aTouchId) {
    // Checked before anything is added, so a bad range leaves the timeline untouched.
    RequireLater(aFirstFrame, aLastFrame, "a hold");
    Press(aFirstFrame, aPosition, aTouchId);
    Release(aLastFrame, aPosition, aTouchId);
}

void ScriptedInputSource::Drag(std::int64_t aFirstFrame, std::int64_t aLastFrame, Vector2 aFrom, Vector2 aTo,
                               int aTouchId) {
    RequireLater(aFirstFrame, aLastFrame, "a drag");
    Press(aFirstFrame, aFrom, aTouchId);
    const double span = static_cast<double>(aLastFrame - aFirstFrame);
    // The moves fill only the frames strictly between. For frames 10 to 14 the span is 4, so 11,
    // 12 and 13 get 0.25, 0.5 and 0.75 of the way, and the release on 14 carries the last step.
    // With adjacent frames there are no moves.
    for (std::int64_t frame = aFirstFrame + 1; frame < aLastFrame; ++frame)
        Move(frame, Vector2::LerpUnclamped(aFrom, aTo, static_cast<float>((frame - aFirstFrame) / span)), aTouchId);
    Release(aLastFrame, aTo, aTouchId);
}

void ScriptedInputSource::CollectEvents(const InputFrame& aFrame, std::vector<InputEvent>& aEvents) {
    // Points at the first entry after this frame, so the range before it holds the overdue frames
    // and this one, oldest first.
    auto due = _timeline.upper_bound(aFrame.number);
    for (auto it = _timeline.begin(); it != due; ++it) aEvents.insert(aEvents.end(), it->second.begin(), it->second.end());
    // Erasing what was handed over keeps it from being played again on the next call.
    _timeline.erase(_timeline.begin(), due);
    // The max keeps the limit from moving back if an earlier frame number is asked for; frames
    // without events count as played as well.
    _nextFrame = std::max(_nextFrame, aFrame.number + 1);
}

} // namespace Engine
