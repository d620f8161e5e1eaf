/*
 * Turns pointer notifications into a colour on the target's widget and into listener calls.
 * Handlers and setters only store state and then call Tint, which works out the colour afresh from
 * all the flags, so the order in which they change does not matter. Before creation the setters
 * just store; OnCreate settles the target and applies the first tint.
 */
#include "engine/ui/UIButton.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/scene/FieldList.h"
#include "engine/ui/UIWidget.h"

namespace Engine {

void UIButton::Fields(FieldList<UIButton>& aFields) {
    aFields.Add("tweenTarget", &UIButton::_tweenTarget)
        .Add("hoverColor", &UIButton::_hoverColor)
        .Add("pressedColor", &UIButton::_pressedColor)
        .Add("disabledColor", &UIButton::_disabledColor)
        .Add("isEnabled", &UIButton::_isEnabled);
}

void UIButton::SetTweenTarget(GameObject* aTarget) {
    _tweenTargetChosen = true;
    _tweenTarget = aTarget;
    if (IsCreated()) Tint();
}

void UIButton::SetHoverColor(Color aColor) {
    _hoverColor = aColor;
    if (IsCreated()) Tint();
}

void UIButton::SetPressedColor(Color aColor) {
    _pressedColor = aColor;
    if (IsCreated()) Tint();
}

void UIButton::SetDisabledColor(Color aColor) {
    _disabledColor = aColor;
    if (IsCreated()) Tint();
}

void UIButton::SetIsEnabled(bool aEnabled) {
    _isEnabled = aEnabled;
    if (IsCreated()) Tint();
}

int UIButton::AddClickListener(ClickDelegate aListener) {
    // Ids count up and are not handed out again after a removal, so removing with an old id cannot
    // hit a newer listener.
    int id = _nextListenerId++;
    _listeners.emplace_back(id, std::move(aListener));
    return id;
}

void UIButton::RemoveClickListener(int aId) {
    std::erase_if(_listeners, [aId](const auto& entry) { return entry.first == aId; });
}

void UIButton::OnCreate() {
    // A target named nowhere (in code or data) is the button itself.
    if (!_tweenTargetChosen && !_tweenTarget) _tweenTarget = &GetGameObject();
    Tint();
}

void UIButton::OnDisable() {
    // OnHover and OnPress ignore input while the behaviour is off, so a release arriving then
    // would go unheard; without this reset the button could come back looking pressed.
    _hovered = false;
    _pressed = false;
    Tint();
}

// A switched-off button (its behaviour disabled) takes no input: it neither tints nor clicks.
void UIButton::OnHover(bool aIsOver) {
    if (!Enabled()) return;
    _hovered = aIsOver;
    Tint();
}

void UIButton::OnPress(bool aIsDown) {
    if (!Enabled()) return;
    _pressed = aIsDown;
    Tint();
}

void UIButton::OnClick() {
    if (!_isEnabled || !Enabled()) return;
    // A copy, so listeners may add or remove listeners; removed ones that are still due are skipped.
    std::vector<std::pair<int, ClickDelegate>> due = _listeners;
    // If listener 1 removes listener 2, the check skips 2 in this same click; a listener added
    // meanwhile is not in the copy and first runs on the next click.
    for (auto& [id, listener] : due) {
        bool stillListening = std::any_of(_listeners.begin(), _listeners.end(), [id = id](const auto& e) { return e.first == id; });
        if (stillListening) listener();
    }
}

void UIButton::Tint() {
    GameObject* target = _tweenTarget.Get();
    UIWidget* widget = target ? target->GetComponent<UIWidget>() : nullptr;
    // The own colour is saved only when the widget changes, before the first tint reaches it.
    // Saving it on later calls would record a tint as the original. The previous widget gets its
    // saved RGB back with its present alpha, so a running fade is not undone.
    if (_tinted.Get() != widget) {
        if (UIWidget* previous = _tinted.Get()) {
            Color own = _tintedOwnColor;
            own.a = previous->Alpha();
            previous->SetColor(own);
        }
        _tinted = widget;
        if (widget) _tintedOwnColor = widget->Color();
    }
    if (!widget) return;
    // Disabled wins over pressed, and pressed over hovered. With the default colours, a button
    // held under the mouse shows 0.65 grey, then 0.85 once released while still hovered.
    Color shown = !_isEnabled ? _disabledColor : _pressed ? _pressedColor : _hovered ? _hoverColor : _tintedOwnColor;
    widget->SetColor({shown.r, shown.g, shown.b, widget->Alpha()});
}

} // namespace Engine
