#pragma once
// Pointer notifications the UI event camera sends to the components on the widget it hit.
// Components implement the ones they need; the rest stay no-ops.
#include "engine/math/Vector2.h"

namespace Engine {

class IUiPointerHandler {
public:
    virtual ~IUiPointerHandler() = default;
    // A pointer started (true) or stopped (false) hovering the object.
    virtual void OnHover(bool aIsOver) {}
    // A touch went down on the object (true); its release (false) comes to the same object.
    virtual void OnPress(bool aIsDown) {}
    // The touch was released over the object it went down on.
    virtual void OnClick() {}
    // The touch that went down on the object moved by aDelta screen pixels since the last call.
    virtual void OnDrag(Vector2 aDelta) {}
};

} // namespace Engine
