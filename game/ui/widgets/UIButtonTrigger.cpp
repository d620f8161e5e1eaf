/*
 * Relays pointer notifications as events and animates the scale on press and release. OnCreate
 * does not cache anything, so the accessors and OnPress call Initialize themselves when it has not
 * run yet. OnPress keeps its running tween in _tween, so that each press or release replaces the
 * one before.
 */
#include "game/ui/widgets/UIButtonTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/scene/FieldList.h"
#include "engine/ui/UIButton.h"
#include "framework/logging/Z.h"
#include "game/ui/widgets/TransformTweens.h"

namespace Velqor {

using Engine::Vector3;

namespace {
constexpr Vector3 kPressedScale{0.9f, 0.9f, 0.9f};
constexpr float kPressDuration = 0.1f;
// Release goes to this fixed scale, not to the one the button had before the press.
constexpr Vector3 kReleasedScale{1.0f, 1.0f, 1.0f};
constexpr float kReleaseDuration = 0.25f;
} // namespace

void UIButtonTrigger::Fields(Engine::FieldList<UIButtonTrigger>& aFields) {
    aFields.Add("isAnimate", &UIButtonTrigger::isAnimate);
}

void UIButtonTrigger::Initialize() {
    if (_isInitialized) return;
    _isInitialized = true;
    _t = &GetTransform();
    _widget = GetGameObject().GetComponent<Engine::UIWidget>();
}

Engine::UIWidget* UIButtonTrigger::Widget() {
    if (!_isInitialized) Initialize();
    Engine::UIWidget* widget = _widget.Get();
    // Unlike the lookup, which happens once, this test runs on every call, so the flag keeps a
    // fade from logging on each frame.
    if (!widget && !_reportedNoWidget) {
        _reportedNoWidget = true;
        Zelkit::Core::Z::Error("UIButtonTrigger on " + GetGameObject().Name() + " has no widget to read or write the alpha of",
                               "UIButtonTrigger", this);
    }
    return widget;
}

float UIButtonTrigger::Alpha() {
    Engine::UIWidget* widget = Widget();
    return widget ? widget->Alpha() : 0.0f;
}

void UIButtonTrigger::SetAlpha(float aAlpha) {
    if (Engine::UIWidget* widget = Widget()) widget->SetAlpha(aAlpha);
}

float UIButtonTrigger::Scale() {
    if (!_isInitialized) Initialize();
    return _t->LocalScale().x;
}

void UIButtonTrigger::SetScale(float aScale) {
    if (!_isInitialized) Initialize();
    _t->SetLocalScale({aScale, aScale, aScale});
}

void UIButtonTrigger::SetActive(bool aActive) {
    _isActive = aActive;
    GetGameObject().SetActive(aActive);
}

void UIButtonTrigger::OnCreate() {
    if (auto* button = GetGameObject().GetComponent<Engine::UIButton>()) button->SetTweenTarget(nullptr);
}

void UIButtonTrigger::OnHover(bool aIsOver) {
    if (aIsOver) EventOver.Invoke();
    else EventOut.Invoke();
}

void UIButtonTrigger::OnPress(bool aIsDown) {
    if (isAnimate) {
        if (!_isInitialized) Initialize();
        // A release within the 0.1 seconds of the press would otherwise leave two tweens writing
        // the same scale. The new one starts from the current value, so a button let go at 0.95
        // grows from there.
        _tween.Kill();
        _tween = TweenLocalScale(*_t, aIsDown ? kPressedScale : kReleasedScale, aIsDown ? kPressDuration : kReleaseDuration)
                     .SetEase(Engine::Ease::OutCubic);
    }
    // Raised with or without the animation, and after the tween has been set up.
    if (aIsDown) EventDown.Invoke();
    else EventUp.Invoke();
}

void UIButtonTrigger::OnClick() { EventClick.Invoke(); }

} // namespace Velqor
