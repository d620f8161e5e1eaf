/*
 * Turns each frame's input state into hover, press, drag and click calls. Begin hit-tests a new
 * touch and records its target in _tracked; drags and the release then go to that recorded target,
 * wherever the pointer has moved. The mouse's hover lives apart in _mouseHover, while a finger's
 * hover lasts from its press to its release. All calls pass through Send, and since handlers can
 * change the scene or this camera, state is updated before they run and looked up again after.
 */
#include "engine/ui/UICamera.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/ui/IUiPointerHandler.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIRoot.h"

namespace Engine {

int UICamera::CurrentTouchId() {
    // Being static, this has no camera to ask, so it goes through the current world; with no world
    // or no UI module it reads kNoTouch.
    const World* world = World::TryCurrent();
    const UIModule* module = world ? world->GetModule<UIModule>() : nullptr;
    return module ? module->CurrentTouchId() : UIModule::kNoTouch;
}

GameObject* UICamera::HitTest(Vector2 aPixels) {
    const UIModule* module = GetWorld().GetModule<UIModule>();
    if (!module) return nullptr;
    const std::vector<UIRoot*>& roots = module->Roots();
    // Roots drawn later are in front.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
        Vector2 local = (*root)->ScreenToLocal(aPixels);
        const Matrix4x4 rootToWorld = (*root)->GetTransform().LocalToWorldMatrix();
        const std::vector<UiNode>& nodes = _order.Build(**root);
        for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
            if (!node->collider) continue;
            // Read right to left: the point goes from the root's space to the world, then into the
            // node's own space. A rotated or scaled node is therefore tested against its plain,
            // axis-aligned box.
            Matrix4x4 rootToNode = node->object->GetTransform().WorldToLocalMatrix() * rootToWorld;
            Vector3 p = rootToNode.MultiplyPoint({local.x, local.y, 0.0f});
            if (node->collider->LocalBox().Contains({p.x, p.y})) return node->object;
        }
    }
    return nullptr;
}

void UICamera::ProcessInput(const InputState& aInput) {
    bool fingerSeen = false;
    for (const Touch& touch : aInput.Touches()) {
        if (touch.id != InputState::kMouseTouchId) fingerSeen = true;
        if (touch.beganThisFrame) {
            // A touch that begins while still tracked lost its release: end the old press first.
            if (TrackedTouch* stale = FindTracked(touch.id)) {
                // End runs handlers that may clear or change _tracked, so the entry is copied and
                // erased first; a pointer into the vector could dangle by then.
                TrackedTouch ended = *stale;
                std::erase_if(_tracked, [&](const TrackedTouch& t) { return t.id == touch.id; });
                End(ended, touch.position, false);
            }
            Begin(touch);
        }
        // Looked up afresh, because Begin adds to the vector and its handlers may have emptied it.
        TrackedTouch* tracked = FindTracked(touch.id);
        if (!tracked) continue;  // began before this camera was listening
        // The drag goes out before the release, so a touch that moves and ends in one frame
        // delivers its last movement while still pressed.
        if (touch.delta != Vector2::Zero())
            Send(tracked->target.Get(), touch.id, [&](IUiPointerHandler& h) { h.OnDrag(touch.delta); });
        // A handler may have disabled this camera, which forgets its touches.
        if (touch.Over() && FindTracked(touch.id)) {
            TrackedTouch ended = *FindTracked(touch.id);
            std::erase_if(_tracked, [&](const TrackedTouch& t) { return t.id == touch.id; });
            // Only a touch whose phase is Ended may click; one that is over for another reason
            // just gets its release.
            End(ended, touch.position, touch.phase == TouchPhase::Ended);
        }
    }
    // Touches the input dropped without an end (its state was reset) end without a click.
    for (std::size_t i = 0; i < _tracked.size();) {
        if (aInput.FindTouch(_tracked[i].id)) {
            ++i;
            continue;
        }
        TrackedTouch ended = _tracked[i];
        // Erasing moves the next entry into slot i, so i stays put: with three entries, dropping
        // index 1 brings the old index 2 there. The size is read again each round because End's
        // handlers may shorten the list.
        _tracked.erase(_tracked.begin() + static_cast<std::ptrdiff_t>(i));
        End(ended, aInput.PointerPosition(), false);
    }
    // The mouse hovers while its button is up; a pointer moved by a finger is not a mouse.
    Vector2 pointer = aInput.PointerPosition();
    // Hovering is tested only when the pointer moved, so a resting mouse costs no hit test.
    // _lastPointer is updated below even in frames with a finger, so that the finger's movement is
    // not later taken for the mouse's.
    if (!fingerSeen && !aInput.FindTouch(InputState::kMouseTouchId) && pointer != _lastPointer)
        SetMouseHover(HitTest(pointer));
    _lastPointer = pointer;
}

void UICamera::TargetLost(GameObject& aTarget) {
    ObjectRef<GameObject> target(&aTarget);
    for (std::size_t i = 0; i < _tracked.size() && target; ++i) {
        if (_tracked[i].target.Get() != &aTarget) continue;
        // Cleared before the handlers run, so a nested loss of the same object cannot release this
        // touch twice. The entry itself stays tracked, with no target, until the touch ends.
        _tracked[i].target.Reset();
        const int id = _tracked[i].id;
        // The final true delivers the call even though the object may already be inactive, which
        // Send would otherwise skip.
        Send(&aTarget, id, [](IUiPointerHandler& h) { h.OnPress(false); }, true);
        if (id != InputState::kMouseTouchId) Send(target.Get(), id, [](IUiPointerHandler& h) { h.OnHover(false); }, true);
    }
    if (target && _mouseHover.Get() == &aTarget) {
        _mouseHover.Reset();
        Send(&aTarget, InputState::kMouseTouchId, [](IUiPointerHandler& h) { h.OnHover(false); }, true);
    }
}

UICamera::TrackedTouch* UICamera::FindTracked(int aTouchId) {
    auto it = std::find_if(_tracked.begin(), _tracked.end(), [&](const TrackedTouch& t) { return t.id == aTouchId; });
    return it == _tracked.end() ? nullptr : &*it;
}

void UICamera::Begin(const Touch& aTouch) {
    GameObject* target = HitTest(aTouch.position);
    // Tracked before any handler runs, so if the hover call hides the target, TargetLost finds
    // this touch. A touch that hit nothing is tracked too, with a null target.
    _tracked.push_back({aTouch.id, target});
    if (!target) return;
    // The hover handler may destroy the object; the reference then yields null and the press is
    // dropped.
    ObjectRef<GameObject> ref(target);
    if (aTouch.id == InputState::kMouseTouchId) SetMouseHover(target);
    else Send(target, aTouch.id, [](IUiPointerHandler& h) { h.OnHover(true); });
    Send(ref.Get(), aTouch.id, [](IUiPointerHandler& h) { h.OnPress(true); });
}

void UICamera::End(const TrackedTouch& aTracked, Vector2 aPixels, bool aMayClick) {
    Send(aTracked.target.Get(), aTracked.id, [](IUiPointerHandler& h) { h.OnPress(false); });
    // The target is checked again because its release handler may have destroyed it. A mouse
    // pressed on A and let go over B gives A its release without a click, then moves the hover
    // from A to B.
    if (aMayClick && aTracked.target && HitTest(aPixels) == aTracked.target.Get())
        Send(aTracked.target.Get(), aTracked.id, [](IUiPointerHandler& h) { h.OnClick(); });
    if (aTracked.id == InputState::kMouseTouchId) SetMouseHover(HitTest(aPixels));
    else Send(aTracked.target.Get(), aTracked.id, [](IUiPointerHandler& h) { h.OnHover(false); });
}

void UICamera::SetMouseHover(GameObject* aTarget) {
    GameObject* current = _mouseHover.Get();
    if (current == aTarget) return;
    // Stored before the calls so that handlers leading back here see the new hover. The old object
    // hears its leave before the new one hears its enter.
    _mouseHover = aTarget;
    Send(current, InputState::kMouseTouchId, [](IUiPointerHandler& h) { h.OnHover(false); });
    Send(aTarget, InputState::kMouseTouchId, [](IUiPointerHandler& h) { h.OnHover(true); });
}

template <class Call>
void UICamera::Send(GameObject* aTarget, int aTouchId, Call aCall, bool aEvenInactive) {
    if (!aTarget) return;
    UIModule* module = GetWorld().GetModule<UIModule>();
    if (!module) return;
    // Sends can nest, as when a handler hides its object and TargetLost sends the release.
    // Restoring the previous id, not kNoTouch, keeps the outer notification's id right for its
    // remaining handlers.
    int previous = module->CurrentTouchId();
    module->SetCurrentTouchId(aTouchId);
    // Handlers may add components, deactivate or even destroy the object: re-check on each step.
    ObjectRef<GameObject> target(aTarget);
    for (std::size_t i = 0; target && i < target->Components().size(); ++i) {
        auto* handler = dynamic_cast<IUiPointerHandler*>(target->Components()[i].get());
        if (!handler || (!aEvenInactive && !target->ActiveInHierarchy())) continue;
        aCall(*handler);
    }
    module->SetCurrentTouchId(previous);
}

void UICamera::OnEnable() {
    if (auto* module = GetWorld().GetModule<UIModule>()) module->AddCamera(*this);
}

void UICamera::OnDisable() {
    if (auto* module = GetWorld().GetModule<UIModule>()) module->RemoveCamera(*this);
    // Held touches are forgotten without a release call. If the camera is enabled again while a
    // finger is still down, that touch stays ignored until it begins anew.
    _tracked.clear();
    _mouseHover.Reset();
}

} // namespace Engine
