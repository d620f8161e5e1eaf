/*
 * Looks up the view's transform and root widget once and sends the alpha and anchor calls through
 * Widget(), which initializes on demand. These calls therefore work before OnCreate has run, and
 * do nothing when the object has no widget.
 */
#include "game/ui/screens/UIElement.h"

#include "engine/core/GameObject.h"
#include "framework/logging/Z.h"

namespace Velqor {

void UIElement::Initialize() {
    if (_isInitialized) return;
    // Set before the lookup, so a missing widget is reported once and not searched for again, even
    // if one is added later.
    _isInitialized = true;
    _t = &GetTransform();
    _widget = GetGameObject().GetComponent<Engine::UIWidget>();
    if (!_widget)
        Zelkit::Core::Z::Assert(true, "View `" + GetGameObject().Name() + "` has no widget on its object.", "UIElement",
                                this);
}

void UIElement::OnCreate() { Initialize(); }

Engine::UIWidget* UIElement::Widget() {
    Initialize();
    return _widget.Get();
}

float UIElement::Alpha() {
    Engine::UIWidget* widget = Widget();
    return widget ? widget->Alpha() : 0.0f;
}

void UIElement::SetAlpha(float aAlpha) {
    if (Engine::UIWidget* widget = Widget()) widget->SetAlpha(aAlpha);
}

void UIElement::SetActive(bool aActive) {
    _active = aActive;
    GetGameObject().SetActive(aActive);
}

void UIElement::SetAnchor(Engine::GameObject* aObject, float aLeft, float aTop, float aRight, float aBottom) {
    // The order changes here: this class takes left, top, right, bottom, while SetAnchors takes
    // left, bottom, right, top.
    if (Engine::UIWidget* widget = Widget()) widget->SetAnchors(aObject, aLeft, aBottom, aRight, aTop);
}

void UIElement::SetAnchor(Engine::GameObject* aObject, Engine::Vector2 aPosition, float aLeft, float aTop,
                          float aRight, float aBottom) {
    Engine::UIWidget* widget = Widget();
    if (!widget) return;
    const float halfWidth = static_cast<float>(widget->Width()) / 2.0f;
    const float halfHeight = static_cast<float>(widget->Height()) / 2.0f;
    // With x 30 and a width of 200 the side offsets are -70 and 130, so equal aLeft and aRight
    // keep the sides 200 apart.
    widget->SetAnchor(Engine::UISide::Left, aObject, aLeft, aPosition.x - halfWidth);
    widget->SetAnchor(Engine::UISide::Bottom, aObject, aBottom, aPosition.y - halfHeight);
    widget->SetAnchor(Engine::UISide::Right, aObject, aRight, aPosition.x + halfWidth);
    widget->SetAnchor(Engine::UISide::Top, aObject, aTop, aPosition.y + halfHeight);
}

} // namespace Velqor
