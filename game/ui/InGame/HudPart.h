#pragma once
// The slide-and-fade every part of the HUD shows and hides with: its container drops in from 60
// units above while fading in, and slides up while fading out, the part deactivating at the end.
#include "engine/core/ObjectRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIWidget.h"
#include "game/ui/screens/UIElement.h"

namespace Engine {
template <class T>
class FieldList;
}

namespace Velqor {

class HudPart : public UIElement {
public:
    Engine::ObjectRef<Engine::UIWidget> container;

    static void Fields(Engine::FieldList<HudPart>& aFields);

protected:
    // Activates the part and starts the show animation of its container.
    void SlideIn();
    // Starts the hide animation; the part deactivates when the fade completes.
    void SlideOut();

private:
    Engine::TweenHandle _tweenPosition;
    Engine::TweenHandle _tweenAlpha;
};

} // namespace Velqor
