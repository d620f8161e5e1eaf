/*
 * Turns one touch into a steering direction and a force. A press places the container under the
 * finger and records the touch id, drags add up into an offset that is clamped to the radius, and
 * a lift clears the direction and sends the stick back to rest. _isTouched and _currentTouchID
 * decide which input counts, while OnUpdate eases the knob home whenever no touch is held. Set-up
 * waits for the first OnUpdate, and the reset methods do nothing before it. Sizes come from
 * ResizeScreenHandler, and without it presses and drags are ignored.
 */
#include "game/ui/TouchStick/TouchStickView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldList.h"
#include "engine/ui/UICamera.h"
#include "framework/core/ZelDelayed.h"
#include "game/ui/widgets/InjectOrReport.h"
#include "framework/utils/ZelAngle.h"
#include "framework/utils/ZelMath.h"
#include "game/ui/screens/OneShot.h"
#include "game/ui/widgets/UISpriteExtension.h"
#include "game/ui/widgets/UIWidgetExtension.h"

namespace Velqor {

using Engine::Vector2;
using Engine::Vector3;

namespace {
constexpr float kGlideDuration = 0.25f;
constexpr float kKnobReturnSpeed = 4.0f;
constexpr float kSpriteFade = 0.1f;
constexpr float kShowDelay = 0.2f;
constexpr float kShowFade = 0.1f;
} // namespace

void TouchStickView::Fields(Engine::FieldList<TouchStickView>& aFields) {
    aFields.Add("container", &TouchStickView::container)
        .Add("sprStick", &TouchStickView::sprStick)
        .Add("sprBackground", &TouchStickView::sprBackground)
        .Add("maxAlpha", &TouchStickView::maxAlpha)
        .Add("radius", &TouchStickView::radius);
}

void TouchStickView::Bind(Zelkit::Inject::Members<TouchStickView>& aMembers) {
    aMembers.Field(&TouchStickView::ResizeScreenHandler);
}

// OnUpdate calls this every frame, and the flag lets only the first call through.
void TouchStickView::InitializeStick() {
    if (_isInit) return;
    // Set before the rest because Reset and ResetJoystickPosition return early while it is false.
    _isInit = true;
    InjectOrReport(*this, "TouchStickView");
    if (ResizeScreenHandler) ResizeScreenHandler->EventResized.Add(this, &TouchStickView::ResizedHandler);
    if (sprStick) sprStick->SetAlpha(maxAlpha);
    if (sprBackground) sprBackground->SetAlpha(maxAlpha);
    _stickTransform = sprStick ? &sprStick->GetTransform() : nullptr;
    _stickPos = {};
    Reset();
    ResetJoystickPosition();
}

void TouchStickView::OnDestroy() {
    // The subscription points at this object, so it has to go before the object does.
    if (ResizeScreenHandler) ResizeScreenHandler->EventResized.Remove(this, &TouchStickView::ResizedHandler);
    UIElement::OnDestroy();
}

void TouchStickView::ResizedHandler(Vector2, float) {
    // A held stick stays under the finger. The next reset reads the new height anyway.
    if (!_isTouched) ResetJoystickPosition();
}

// A true result means all four sizes are positive, so callers can divide by the pixel sizes.
bool TouchStickView::Screen(Vector2& aPixels, Vector2& aUnits) const {
    if (!ResizeScreenHandler) return false;
    Engine::IntSize screen = Engine::Input::ScreenSize();
    aPixels = {static_cast<float>(screen.width), static_cast<float>(screen.height)};
    aUnits = {ResizeScreenHandler->Width(), ResizeScreenHandler->Height()};
    return aPixels.x > 0.0f && aPixels.y > 0.0f && aUnits.x > 0.0f && aUnits.y > 0.0f;
}

bool TouchStickView::RadiusIsValid() {
    // Check is given the fault condition, so its result is negated: true means the radius is
    // usable as a divisor. The field defaults to 0, so the scene data has to supply a radius.
    return !_badRadius.Check(radius <= 0.0f,
                             "TouchStickView: the radius must be positive; the stick steers nowhere.",
                             this);
}

void TouchStickView::ResetJoystickPosition() {
    if (!_isInit) return;
    const float height = ResizeScreenHandler ? ResizeScreenHandler->Height() : 0.0f;
    // UI coordinates have their origin at the screen centre, so half the height is taken off. With
    // a height of 1792 and the offset 0.2, y is 358.4 - 896 = -537.6, a fifth of the way up from
    // the bottom edge.
    const Vector3 target{0.0f, height * _stickOffset - height / 2.0f, 0.0f};
    // Clears the direction but leaves _dist alone, so after a lift steering stops at once while
    // the knob still eases back in OnUpdate. Reset clears _dist itself.
    _axis = {};
    _tweenPosition.Kill();
    if (Engine::UIWidget* widget = Widget())
        _tweenPosition = UIWidgetExtension::DoPosition(*widget, target, kGlideDuration).SetEase(Engine::Ease::OutCubic);
    _isTouched = false;
}

void TouchStickView::OnPress(bool aIsDown) {
    if (!_isEnabled || !ResizeScreenHandler) return;
    if (aIsDown) Press();
    else Release();
}

void TouchStickView::Press() {
    if (_isTouched) return;  // a second finger does not take over
    Vector2 pixels, units;
    if (!Screen(pixels, units)) return;
    _tweenTotalAlpha.Kill();
    // A glide to the rest place that is still running would keep moving the stick during the new
    // touch.
    _tweenPosition.Kill();
    // The finger being handled, not the primary pointer, which may be another finger.
    const int touchId = Engine::UICamera::CurrentTouchId();
    const Engine::Touch* touch = Engine::Input::FindTouch(touchId);
    // When no touch has this id, the pointer position is used instead.
    const Vector2 p = touch ? touch->position : Engine::Input::PointerPosition();
    // Scales pixels to UI units, then moves the origin from the corner to the centre. On a screen
    // 1080 pixels and 828 units wide, a press at x = 810 gives 621 - 414 = 207.
    if (container)
        container->SetLocalPosition(
            {p.x / pixels.x * units.x - units.x / 2.0f, p.y / pixels.y * units.y - units.y / 2.0f, 0.0f});
    _isTouched = true;
    _currentTouchID = touchId;
    // Drags are summed from the press point, so a sum left from the last touch would make the knob
    // jump on the first drag.
    _deltaPos = {};
    Over();
    EventTouch.Invoke();
    RunOnce(_touchCallback);
}

void TouchStickView::Release() {
    // Only the lift of the touch this stick accepted counts.
    if (!_isTouched || Engine::UICamera::CurrentTouchId() != _currentTouchID) return;
    const Engine::Touch* touch = Engine::Input::FindTouch(_currentTouchID);
    // A touch that can no longer be found counts as a normal lift.
    const bool cancelled = touch && touch->phase == Engine::TouchPhase::Canceled;
    _isTouched = false;
    // Runs before the event and the callback, so their handlers already see an untouched stick
    // with a zero direction.
    ResetJoystickPosition();
    Out();
    if (cancelled) return;  // a focus loss is not a lift: no release, no start signal
    EventRelease.Invoke();
    RunOnce(_releaseCallback);
}

void TouchStickView::OnDrag(Vector2 aDelta) {
    if (!_isEnabled || !_isTouched || Engine::UICamera::CurrentTouchId() != _currentTouchID) return;
    Vector2 pixels, units;
    if (!Screen(pixels, units)) return;
    // The width ratio serves both axes, since the UI keeps the screen's aspect. The sum itself is
    // not clamped: a finger that went past the radius has to come back inside it before the knob
    // moves inwards.
    _deltaPos = _deltaPos + aDelta * (units.x / pixels.x);
    if (!RadiusIsValid()) {
        _dist = 0.0f;
        _axis = {};
        if (_stickTransform) _stickTransform->SetLocalPosition({});
        return;
    }
    const float angle = std::atan2(_deltaPos.y, _deltaPos.x);
    // Only the length is limited, and the angle is kept. With radius 100 and a summed offset of
    // (300, 400), the length 500 becomes 100, the knob sits at (60, 80) and the direction ends as
    // (0.6, 0.8).
    _dist = std::min(_deltaPos.Magnitude(), radius);
    _axis = {_dist * std::cos(angle), _dist * std::sin(angle)};
    if (_stickTransform) _stickTransform->SetLocalPosition({_axis.x, _axis.y, 0.0f});
    _axis = _axis * (1.0f / radius);
}

void TouchStickView::OnUpdate() {
    InitializeStick();
    if (_isTouched || !_stickTransform) return;
    // Removes a share of the remaining distance each frame: at 0.02 s the factor is 0.08, so 100
    // becomes 92. The knob slows down as it nears the centre.
    _dist = Zelkit::Utils::ZelMath::Lerp(_dist, 0.0f, kKnobReturnSpeed * Engine::Time::Current().DeltaTime());
    const Vector3 knob = _stickTransform->LocalPosition();
    // The angle is taken from the knob's present place, because _axis is already zero after a
    // lift. This keeps the return on a straight line.
    const float angle = std::atan2(knob.y, knob.x);
    _stickPos = {_dist * std::cos(angle), _dist * std::sin(angle), _stickPos.z};
    _stickTransform->SetLocalPosition(_stickPos);
}

void TouchStickView::Over() {
    if (!_isVisible || !_isEnabled) return;
    _tweenTotalAlpha.Kill();
    if (Engine::UIWidget* widget = Widget())
        _tweenTotalAlpha = UIWidgetExtension::DoAlpha(*widget, 0.75f, 0.25f).SetEase(Engine::Ease::OutCubic);
}

void TouchStickView::Out() {
    if (!_isVisible || !_isEnabled) return;
    _tweenTotalAlpha.Kill();
    if (Engine::UIWidget* widget = Widget())
        _tweenTotalAlpha = UIWidgetExtension::DoAlpha(*widget, 0.1f, 0.5f).SetEase(Engine::Ease::InCubic);
}

// Fades just the two sprites and leaves _isVisible alone, so Over, Out, Show and Hide do not take
// this setting into account.
void TouchStickView::SetVisible(bool aVisible) {
    _tweenBackground.Kill();
    _tweenStick.Kill();
    const float alpha = aVisible ? maxAlpha : 0.0f;
    if (sprBackground) _tweenBackground = UISpriteExtension::DoAlpha(*sprBackground, alpha, kSpriteFade);
    if (sprStick) _tweenStick = UISpriteExtension::DoAlpha(*sprStick, alpha, kSpriteFade);
}

void TouchStickView::Show() {
    if (_isVisible) return;
    _isVisible = true;
    ResetJoystickPosition();
    // The call runs 0.2 s later, when the view may have been destroyed, so it holds a reference
    // that is checked instead of a bare pointer.
    Engine::ObjectRef<TouchStickView> self(this);
    Zelkit::Core::ZelDelayed::Call(kShowDelay, [self] {
        TouchStickView* view = self.Get();
        if (!view) return;
        view->_tweenTotalAlpha.Kill();
        if (Engine::UIWidget* widget = view->Widget())
            view->_tweenTotalAlpha = UIWidgetExtension::DoAlpha(*widget, 1.0f, kShowFade).SetEase(Engine::Ease::OutCubic);
    });
}

void TouchStickView::Hide() {
    if (!_isVisible) return;
    // Cleared before Release, so that Out returns early and does not start its own fade to 0.1.
    _isVisible = false;
    if (_isEnabled && ResizeScreenHandler) Release();
    _tweenTotalAlpha.Kill();
    if (Engine::UIWidget* widget = Widget())
        _tweenTotalAlpha = UIWidgetExtension::DoAlpha(*widget, 0.0f, kShowFade).SetEase(Engine::Ease::InCubic);
}

void TouchStickView::Reset() {
    if (!_isInit) return;
    if (_stickTransform) _stickTransform->SetLocalPosition({});
    _isTouched = false;
    // The knob is centred, so nothing is left to ease back and Force reads 0.
    _dist = 0.0f;
    ResetJoystickPosition();
}

void TouchStickView::SetEnable(bool aEnable) {
    _isEnabled = aEnable;
    // Drops a held touch without raising EventRelease or running the release callback. The later
    // lift is ignored, because _isTouched is already false.
    if (!aEnable) Reset();
}

void TouchStickView::SetStickOffset(float aOffset) {
    _stickOffset = aOffset;
    ResetJoystickPosition();
}

float TouchStickView::Angle() const { return Zelkit::Utils::ZelAngle::BetweenDeg(_axis); }

float TouchStickView::Distance() const { return radius > 0.0f ? _dist / radius : 0.0f; }

} // namespace Velqor
