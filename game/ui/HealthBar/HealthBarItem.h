#pragma once
// One name tag with a bar: a name, a backdrop coloured by kind, a fill for the value and a lagging
// fill that follows it along a curve, and a blink of the backdrop while a player's value is low.
#include <string>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/ui/HealthBar/HealthBarKind.h"
#include "game/ui/screens/UIElement.h"
#include "game/ui/widgets/TemplateFault.h"

namespace Engine {
template <class T>
class FieldList;
}

namespace Velqor {

struct VisualItem {
    HealthBarKind kind = HealthBarKind::Player;
    std::string spriteName;

    static void Fields(Engine::FieldList<VisualItem>& aFields);
};

class HealthBarItem : public UIElement {
public:
    int offset = 16;
    float width = 168.0f;
    Engine::ObjectRef<Engine::UILabel> nameText;
    Engine::ObjectRef<Engine::UISprite> background;
    Engine::ObjectRef<Engine::UISprite> fill;
    Engine::ObjectRef<Engine::UISprite> previousFill;
    float fillDuration = 0.25f;
    Engine::AnimationCurve fillCurve;
    float activateBlinkPercent = 0.2f;
    float blinkInterval = 0.25f;
    Engine::Color defaultColor;
    std::vector<Engine::Color> blinkColors;
    std::vector<VisualItem> visuals;

    static void Fields(Engine::FieldList<HealthBarItem>& aFields);

    Engine::Vector3 Position() const;
    void SetPosition(Engine::Vector3 aPosition);
    float MaxValue() const { return _maxValue; }
    void SetMaxValue(float aMaxValue);
    float Value() const { return _value; }
    // Jumps to the value: no fill animation.
    void SetValueImmediate(float aValue);
    // Animates the lagging fill from the old value to this one.
    void SetValue(float aValue);
    HealthBarKind Kind() const { return _kind; }
    void SetKind(HealthBarKind aKind, const std::string& aName);
    bool IsBlinking() const { return _isBlink; }
    int BlinkIndex() const { return _blinkIndex; }

    void OnUpdate() override;

private:
    // The share of the maximum a value fills: 0 when the maximum is not positive.
    float Share(float aValue) const;
    void UpdateBlink(float aValue);
    void Refresh();

    HealthBarKind _kind = HealthBarKind::Player;
    float _value = 1.0f;
    float _visualValue = 1.0f;
    float _prevValue = 1.0f;
    float _maxValue = 1.0f;
    float _time = 0.0f;
    bool _isAnimate = false;
    float _blinkInterval = 0.0f;
    int _blinkIndex = 0;
    bool _isBlink = false;
    TemplateFault _badMax;
};

} // namespace Velqor
