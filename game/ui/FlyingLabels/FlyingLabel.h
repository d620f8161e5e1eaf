#pragma once
// One floating text of the flying-labels pool: it pops up (fade and scale in), rises while it lives
// and fades out; a visible label near the same spot takes a new value instead of a second label.
// Its object also carries a ZelEntity: busy and fading labels are the controller's node list.
#include <string>

#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UILabel.h"
#include "game/ui/screens/UIElement.h"

namespace Engine {
template <class T>
class FieldList;
}

namespace Velqor {

class FlyingLabel : public UIElement {
public:
    std::string kind = "Default";
    float initialLifeTime = 1.0f;
    float flyingSpeed = 10.0f;
    std::string prefix;
    std::string postfix;

    static void Fields(Engine::FieldList<FlyingLabel>& aFields);

    int Value() const { return _value; }
    // Stores the number and shows it between the prefix and the postfix.
    void SetValue(int aValue);
    const std::string& Caption() const;
    void SetCaption(std::string aText);
    // The text widget on the label's object; null when the template has none.
    Engine::UILabel* Label() { return _label.Get(); }

    float LifeTime = 0.0f;
    bool IsVisible = false;
    bool IsFree = true;
    Engine::Vector3 WorldPosition;

    void Show();
    void Hide();

    void OnCreate() override;

private:
    Engine::ObjectRef<Engine::UILabel> _label;
    int _value = 0;
    Engine::TweenHandle _tweenAlpha;
    Engine::TweenHandle _tweenScale;
};

} // namespace Velqor
