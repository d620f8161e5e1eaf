#pragma once
// What the pointer, the touches and the keys are doing this frame. Events are applied in order,
// so a press and a release inside one frame both show up as this frame's transitions, and each
// press of a touch id inside one frame keeps its own record.
#include <bitset>
#include <optional>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

namespace Engine {

// Ended: lifted by the player. Canceled: taken away without a release of the player's (the window
// lost the focus, the input source was replaced), so it must not act as a lift.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;            // 0 is the mouse; fingers are 1..n, stable while down
    Vector2 position;      // pixels, origin at the bottom-left
    Vector2 delta;         // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
    bool beganThisFrame = false;  // also true for a touch that began and ended within this frame

    bool Over() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

class InputState {
public:
    static constexpr int kMouseTouchId = 0;

    // Ends the last frame: its transitions are cleared, ended touches go, the rest stand still.
    void BeginFrame();
    void Apply(const InputEvent& aEvent);

    // The primary pointer: the mouse button, or the first finger to go down while none is.
    // A canceled primary touch is no longer held but did not come up: game code that acts on a
    // lift (a jump on release) must not act on a window switch.
    bool PointerHeld() const { return _primaryTouch.has_value(); }
    bool PointerDown() const { return _pointerDown; }  // went down this frame
    bool PointerUp() const { return _pointerUp; }      // released this frame, never by a cancel
    // Where the primary pointer is, or was last seen (the mouse also while hovering).
    Vector2 PointerPosition() const { return _pointerPosition; }

    // The touches down this frame and those that ended or were canceled this frame, in the order
    // they began. An id pressed again within the frame has a record per press, at most one live.
    const std::vector<Touch>& Touches() const { return _touches; }
    // The latest record of that touch; null when it is neither down nor over this frame.
    const Touch* FindTouch(int aTouchId) const;

    bool KeyHeld(Key aKey) const { return _keysHeld[Index(aKey)]; }
    bool KeyDown(Key aKey) const { return _keysDown[Index(aKey)]; }  // went down this frame
    bool KeyUp(Key aKey) const { return _keysUp[Index(aKey)]; }      // came up this frame

private:
    static std::size_t Index(Key aKey) { return static_cast<std::size_t>(aKey); }
    Touch* FindLiveTouch(int aTouchId);
    void Press(int aTouchId, Vector2 aPosition);
    void Move(int aTouchId, Vector2 aPosition);
    void Release(int aTouchId, Vector2 aPosition);
    void PressKey(Key aKey);
    void ReleaseKey(Key aKey);
    void CancelAll();

    std::vector<Touch> _touches;
    std::optional<int> _primaryTouch;
    bool _pointerDown = false;
    bool _pointerUp = false;
    Vector2 _pointerPosition;
    std::bitset<kKeyCount> _keysHeld;
    std::bitset<kKeyCount> _keysDown;
    std::bitset<kKeyCount> _keysUp;
};

} // namespace Engine
