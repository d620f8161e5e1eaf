#pragma once
// The event camera: reads the frame's touches and the mouse, hit-tests the touch areas of the UI
// roots front-most first (the reverse of the draw order) and sends hover, press, click and drag
// notifications to the components on the hit object. Each touch is tracked on its own: a press
// picks the touch's target, which keeps it until release; the release goes to that target, and a
// click follows when the touch ends over the same object. A canceled touch (focus lost) is
// released on its target too, so the widget can restore itself, but never clicks; so is a touch
// whose target is deactivated or destroyed while it is held.
//
// Notifications reach every handler component on an active target, disabled behaviours included
// (as contacts do): handlers that must ignore input keep their own flag, and none misses the
// release of a touch it heard go down.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiDrawOrder.h"

namespace Engine {

class InputState;
struct Touch;

class UICamera : public Behaviour {
public:
    // The identifier of the touch whose notification is being delivered in the current world
    // (0 the mouse, 1.. fingers), UIModule::kNoTouch outside a notification.
    static int CurrentTouchId();

    // The front-most object with an enabled touch area under a point in screen pixels, or null.
    GameObject* HitTest(Vector2 aPixels);
    // Sends this frame's notifications; the UI module calls it once a frame.
    void ProcessInput(const InputState& aInput);
    // aTarget is being hidden or destroyed: its held touches get their release (no click) and its
    // hover ends, now, while it still exists; those touches then reach nothing until they end.
    void TargetLost(GameObject& aTarget);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct TrackedTouch {
        int id;
        ObjectRef<GameObject> target;  // null when the touch began on no touch area
    };
    TrackedTouch* FindTracked(int aTouchId);
    void Begin(const Touch& aTouch);
    void End(const TrackedTouch& aTracked, Vector2 aPixels, bool aMayClick);
    void SetMouseHover(GameObject* aTarget);
    // Calls aCall(IUiPointerHandler&) on each handler of aTarget with aTouchId current, while the
    // target is active (or, for a target being lost, whatever its state).
    template <class Call>
    void Send(GameObject* aTarget, int aTouchId, Call aCall, bool aEvenInactive = false);

    std::vector<TrackedTouch> _tracked;
    ObjectRef<GameObject> _mouseHover;
    Vector2 _lastPointer;
    UiDrawOrder _order;
};

} // namespace Engine
