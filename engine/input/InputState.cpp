/*
 * Folds a frame's ordered events into one picture of touches, primary pointer and keys that game
 * code can query. BeginFrame must run before the frame's first Apply: it drops finished touches
 * and clears the transitions the last frame left. Apply then routes each event to a private
 * handler. Those handlers look up touches through FindLiveTouch, so a finished record is not
 * changed again. Held state lasts across frames, while the down and up flags last for one.
 */
#include "engine/input/InputState.h"

#include <algorithm>

namespace Engine {

void InputState::BeginFrame() {
    // Finished touches stay through the frame they ended in so callers can see the end. They go
    // before the loop, which would otherwise turn them back into Stationary ones.
    std::erase_if(_touches, [](const Touch& t) { return t.Over(); });
    for (Touch& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.delta = Vector2::Zero();
        t.beganThisFrame = false;
    }
    _pointerDown = false;
    _pointerUp = false;
    _keysDown.reset();
    _keysUp.reset();
}

void InputState::Apply(const InputEvent& aEvent) {
    switch (aEvent.type) {
    case InputEvent::Type::Press: Press(aEvent.touchId, aEvent.position); break;
    case InputEvent::Type::Move: Move(aEvent.touchId, aEvent.position); break;
    case InputEvent::Type::Release: Release(aEvent.touchId, aEvent.position); break;
    case InputEvent::Type::Hover:
        if (!_primaryTouch) _pointerPosition = aEvent.position;
        break;
    case InputEvent::Type::KeyDown: PressKey(aEvent.key); break;
    case InputEvent::Type::KeyUp: ReleaseKey(aEvent.key); break;
    case InputEvent::Type::CancelAll: CancelAll(); break;
    }
}

const Touch* InputState::FindTouch(int aTouchId) const {
    // Searches from the back because a finished record and a newer one can share an id, and new
    // records are appended.
    auto it = std::find_if(_touches.rbegin(), _touches.rend(), [aTouchId](const Touch& t) { return t.id == aTouchId; });
    return it == _touches.rend() ? nullptr : &*it;
}

Touch* InputState::FindLiveTouch(int aTouchId) {
    auto it = std::find_if(_touches.begin(), _touches.end(),
                           [aTouchId](const Touch& t) { return t.id == aTouchId && !t.Over(); });
    return it == _touches.end() ? nullptr : &*it;
}

void InputState::Press(int aTouchId, Vector2 aPosition) {
    // A second press of a touch that is already down can only be a lost release: take it as a move.
    if (FindLiveTouch(aTouchId)) {
        Move(aTouchId, aPosition);
        return;
    }
    // A touch that ended earlier this frame keeps its record: its release (and a click on it) is
    // not lost to the new press.
    _touches.push_back({aTouchId, aPosition, Vector2::Zero(), TouchPhase::Began, true});
    // A finger pressed while another is primary does not inherit the role later: when the primary
    // lifts, the pointer is up until a new press.
    if (!_primaryTouch) {
        _primaryTouch = aTouchId;
        _pointerDown = true;
        _pointerPosition = aPosition;
    }
}

void InputState::Move(int aTouchId, Vector2 aPosition) {
    Touch* touch = FindLiveTouch(aTouchId);
    if (!touch || touch->position == aPosition) return;
    // Adds up over the frame: moves from x 0 to 3 and then to 5 leave a delta of 5.
    touch->delta += aPosition - touch->position;
    touch->position = aPosition;
    // A touch that began this frame keeps Began even when it moves.
    if (touch->phase == TouchPhase::Stationary) touch->phase = TouchPhase::Moved;
    if (_primaryTouch == aTouchId) _pointerPosition = aPosition;
}

void InputState::Release(int aTouchId, Vector2 aPosition) {
    Touch* touch = FindLiveTouch(aTouchId);
    if (!touch) return;
    // Has to come before the phase change and the reset below: Move ignores touches that are over
    // and updates the pointer only while this touch is primary.
    Move(aTouchId, aPosition);
    touch->phase = TouchPhase::Ended;
    if (_primaryTouch == aTouchId) {
        _primaryTouch.reset();
        _pointerUp = true;
    }
}

void InputState::PressKey(Key aKey) {
    if (_keysHeld[Index(aKey)]) return;
    _keysHeld.set(Index(aKey));
    _keysDown.set(Index(aKey));
}

void InputState::ReleaseKey(Key aKey) {
    if (!_keysHeld[Index(aKey)]) return;
    _keysHeld.reset(Index(aKey));
    _keysUp.set(Index(aKey));
}

void InputState::CancelAll() {
    for (Touch& t : _touches)
        if (!t.Over()) t.phase = TouchPhase::Canceled;
    // Not a release: PointerUp stays as the frame's real releases left it.
    _primaryTouch.reset();
    // Unlike the pointer, held keys do report KeyUp here; ReleaseKey skips those not held.
    for (int i = 0; i < kKeyCount; ++i) ReleaseKey(static_cast<Key>(i));
}

} // namespace Engine
