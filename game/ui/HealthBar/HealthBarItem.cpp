/*
 * Draws one bar from a value and a maximum and advances its animation each frame. The value
 * setters store state, let UpdateBlink decide on blinking and then call Refresh, which writes the
 * widths; OnUpdate moves _visualValue towards _value and cycles the backdrop colours. UpdateBlink
 * must run before Refresh, because Refresh restores the default colour only when _isBlink is
 * already false.
 */
#include "game/ui/HealthBar/HealthBarItem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/FieldList.h"
#include "framework/utils/ZelMath.h"

namespace Velqor {

void VisualItem::Fields(Engine::FieldList<VisualItem>& aFields) {
    aFields.Add("kind", &VisualItem::kind).Add("spriteName", &VisualItem::spriteName);
}

void HealthBarItem::Fields(Engine::FieldList<HealthBarItem>& aFields) {
    aFields.Add("offset", &HealthBarItem::offset)
        .Add("width", &HealthBarItem::width)
        .Add("nameText", &HealthBarItem::nameText)
        .Add("background", &HealthBarItem::background)
        .Add("fill", &HealthBarItem::fill)
        .Add("previousFill", &HealthBarItem::previousFill)
        .Add("fillDuration", &HealthBarItem::fillDuration)
        .Add("fillCurve", &HealthBarItem::fillCurve)
        .Add("activateBlinkPercent", &HealthBarItem::activateBlinkPercent)
        .Add("blinkInterval", &HealthBarItem::blinkInterval)
        .Add("defaultColor", &HealthBarItem::defaultColor)
        .Add("blinkColors", &HealthBarItem::blinkColors)
        .Add("visuals", &HealthBarItem::visuals);
}

Engine::Vector3 HealthBarItem::Position() const { return GetTransform().LocalPosition(); }

void HealthBarItem::SetPosition(Engine::Vector3 aPosition) { GetTransform().SetLocalPosition(aPosition); }

void HealthBarItem::SetMaxValue(float aMaxValue) {
    _maxValue = aMaxValue;
    // A new maximum changes the share of the same value, so blinking is decided again.
    UpdateBlink(_value);
    Refresh();
}

void HealthBarItem::SetValueImmediate(float aValue) {
    _value = _visualValue = aValue;
    _isAnimate = false;
    UpdateBlink(aValue);
    Refresh();
}

void HealthBarItem::SetValue(float aValue) {
    UpdateBlink(aValue);
    _time = 0.0f;
    // The old target becomes the start of the lagging fill, while Refresh below moves the main
    // fill to the new value at once.
    _prevValue = _value;
    _value = aValue;
    _isAnimate = true;
    Refresh();
}

// If no entry in visuals matches the kind, _kind still changes but the colour, sprite and name
// stay as they were.
void HealthBarItem::SetKind(HealthBarKind aKind, const std::string& aName) {
    _kind = aKind;
    for (const VisualItem& visual : visuals) {
        if (visual.kind != aKind) continue;
        if (background) background->SetColor(defaultColor);
        if (fill) fill->SetSpriteName(visual.spriteName);
        if (nameText) nameText->SetText(aName);
        return;
    }
}

float HealthBarItem::Share(float aValue) const {
    return _maxValue > 0.0f ? aValue / _maxValue : 0.0f;
}

void HealthBarItem::UpdateBlink(float aValue) {
    _badMax.Check(_maxValue <= 0.0f,
                  "HealthBarItem: the maximum must be positive; the bar shows empty.",
                  this);
    // Only the player's bar blinks, and strictly below the threshold: with a maximum of 1 and the
    // default 0.2, a value of 0.15 blinks and 0.2 does not. Requiring colours also keeps the
    // modulo in OnUpdate from dividing by zero.
    _isBlink = _kind == HealthBarKind::Player && _maxValue > 0.0f && !blinkColors.empty() &&
               Share(aValue) < activateBlinkPercent;
}

void HealthBarItem::Refresh() {
    // With the defaults, half of the maximum gives 16 + 84 = 100, and a value of zero still leaves
    // the offset of 16.
    if (fill) fill->SetWidth(offset + static_cast<int>(std::lround(width * Share(_value))));
    if (previousFill) previousFill->SetWidth(offset + static_cast<int>(std::lround(width * Share(_visualValue))));
    if (!_isBlink && background) background->SetColor(defaultColor);
}

void HealthBarItem::OnUpdate() {
    const float dt = Engine::Time::Current().DeltaTime();
    if (_isAnimate) {
        _time += dt;
        // A duration of zero skips the division and the curve, and the animation ends in this same
        // frame.
        _visualValue = fillDuration > 0.0f
                           ? Zelkit::Utils::ZelMath::Lerp(_prevValue, _value, fillCurve.Evaluate(_time / fillDuration))
                           : _value;
        if (_time >= fillDuration) {
            _isAnimate = false;
            _visualValue = _value;
        }
        Refresh();
    }
    if (_isBlink) {
        _blinkInterval += dt;
        if (_blinkInterval > blinkInterval) {
            // The index starts at 0 and advances before use, so with two colours the first change
            // shows the second one, then it wraps to the first.
            _blinkIndex = (_blinkIndex + 1) % static_cast<int>(blinkColors.size());
            if (background) background->SetColor(blinkColors[static_cast<std::size_t>(_blinkIndex)]);
            _blinkInterval = 0.0f;
        }
    }
}

} // namespace Velqor
