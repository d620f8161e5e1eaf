#pragma once
// One thing that happened to the pointer, a touch or the keyboard, in the order it happened.
// Positions are in pixels with the origin at the bottom-left of the window.
#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

namespace Engine {

struct InputEvent {
    enum class Type {
        Press,       // a touch went down (touch 0 is the mouse button)
        Move,        // a touch that is down moved
        Release,     // a touch lifted
        Hover,       // the mouse moved with its button up
        KeyDown,
        KeyUp,
        CancelAll,   // everything held lets go without a release of the player's (focus lost,
                     // source replaced): touches are canceled, keys come up
    };

    Type type = Type::Press;
    int touchId = 0;
    Vector2 position;
    Key key = Key::Space;

    static InputEvent Press(int aTouchId, Vector2 aPosition) { return {Type::Press, aTouchId, aPosition, Key::Space}; }
    static InputEvent Move(int aTouchId, Vector2 aPosition) { return {Type::Move, aTouchId, aPosition, Key::Space}; }
    static InputEvent Release(int aTouchId, Vector2 aPosition) { return {Type::Release, aTouchId, aPosition, Key::Space}; }
    static InputEvent Hover(Vector2 aPosition) { return {Type::Hover, 0, aPosition, Key::Space}; }
    static InputEvent KeyDown(Key aKey) { return {Type::KeyDown, 0, Vector2::Zero(), aKey}; }
    static InputEvent KeyUp(Key aKey) { return {Type::KeyUp, 0, Vector2::Zero(), aKey}; }
    static InputEvent CancelAll() { return {Type::CancelAll, 0, Vector2::Zero(), Key::Space}; }
};

} // namespace Engine
