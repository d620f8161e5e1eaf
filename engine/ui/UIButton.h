#pragma once
// The toolkit's button: a click source that tints its tween target's widget for hover, press and
// the disabled state. The tween target defaults to the button's own object; set to none, the button
// still reports clicks but shows no colour feedback.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Color.h"
#include "engine/ui/IUiPointerHandler.h"

namespace Engine {

template <class T>
class FieldList;
class UIWidget;

class UIButton : public Behaviour, public IUiPointerHandler {
public:
    using ClickDelegate = std::function<void()>;

    static void Fields(FieldList<UIButton>& aFields);

    GameObject* TweenTarget() const { return _tweenTarget.Get(); }
    // The widget of the previous target gets its own colour back; null tints nothing.
    void SetTweenTarget(GameObject* aTarget);
    Color HoverColor() const { return _hoverColor; }
    void SetHoverColor(Color aColor);
    Color PressedColor() const { return _pressedColor; }
    void SetPressedColor(Color aColor);
    Color DisabledColor() const { return _disabledColor; }
    void SetDisabledColor(Color aColor);
    // A disabled button shows the disabled colour and raises no clicks.
    bool IsEnabled() const { return _isEnabled; }
    void SetIsEnabled(bool aEnabled);

    // Listeners run in the order added; adding or removing one during a click is safe.
    int AddClickListener(ClickDelegate aListener);
    void RemoveClickListener(int aId);

    void OnCreate() override;
    void OnDisable() override;
    void OnHover(bool aIsOver) override;
    void OnPress(bool aIsDown) override;
    void OnClick() override;

private:
    // Shows the colour of the current state on the tween target's widget (RGB only: the widget's
    // alpha is left to fades).
    void Tint();

    ObjectRef<GameObject> _tweenTarget;
    bool _tweenTargetChosen = false;  // set in code: creation keeps it even when null
    Color _hoverColor{0.85f, 0.85f, 0.85f};
    Color _pressedColor{0.65f, 0.65f, 0.65f};
    Color _disabledColor{0.5f, 0.5f, 0.5f};
    bool _isEnabled = true;

    bool _hovered = false;
    bool _pressed = false;
    ObjectRef<UIWidget> _tinted;  // the widget being tinted, and its own colour
    Color _tintedOwnColor;
    std::vector<std::pair<int, ClickDelegate>> _listeners;
    int _nextListenerId = 1;
};

} // namespace Engine
