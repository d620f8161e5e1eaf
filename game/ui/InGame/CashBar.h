#pragma once
// The HUD's coin counter: its number counts smoothly towards the value it is given.
#include "engine/core/ObjectRef.h"
#include "engine/ui/UILabel.h"
#include "game/ui/InGame/HudPart.h"

namespace Engine {
template <class T>
class FieldList;
}

namespace Velqor {

class CashBar : public HudPart {
public:
    Engine::ObjectRef<Engine::UILabel> label;
    float animateSpeed = 0.0f;

    static void Fields(Engine::FieldList<CashBar>& aFields);

    float Value() const { return _currentValue; }
    // Counts the shown number towards aValue (nothing when it is within 0.00001 of the current one).
    void SetValue(float aValue);
    // Shows aValue at once, without counting.
    void SetValueImmediate(int aValue);
    float DisplayValue() const { return _displayValue; }
    bool IsAnimating() const { return _isAnimate; }

    void Show(bool aVisible);

    void OnUpdate() override;

private:
    void WriteLabel();

    float _currentValue = 0.0f;
    float _displayValue = 0.0f;
    bool _isAnimate = false;
};

} // namespace Velqor
