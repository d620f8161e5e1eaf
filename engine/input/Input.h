#pragma once
// Static facade over the current world's input, so game code reads input without plumbing.
// A world without an InputModule reads as no input at all.
#include <vector>

#include "engine/input/InputState.h"
#include "engine/math/IntSize.h"

namespace Engine {

class Input {
public:
    static const InputState& State();

    static bool GetPointerHeld() { return State().PointerHeld(); }
    static bool GetPointerDown() { return State().PointerDown(); }  // went down this frame
    static bool GetPointerUp() { return State().PointerUp(); }      // came up this frame
    static Vector2 PointerPosition() { return State().PointerPosition(); }

    static const std::vector<Touch>& Touches() { return State().Touches(); }
    static const Touch* FindTouch(int aTouchId) { return State().FindTouch(aTouchId); }

    static bool GetKeyHeld(Key aKey) { return State().KeyHeld(aKey); }
    static bool GetKeyDown(Key aKey) { return State().KeyDown(aKey); }  // went down this frame
    static bool GetKeyUp(Key aKey) { return State().KeyUp(aKey); }      // came up this frame

    // The screen (the window's drawable area) in pixels; it follows resizes and rotations.
    static IntSize ScreenSize();
};

} // namespace Engine
