#pragma once
// What the two result screens (the debriefing and the game over) share: a dimmer over the scene,
// a top panel with the banner that drops in from above, a popup that pops in with the level
// number, and the same show and hide animations.
#include <functional>

#include "engine/core/ObjectRef.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "framework/inject/Members.h"
#include "game/ui/Resize/ResizeScreenHandler.h"
#include "game/ui/screens/UIElement.h"
#include "game/ui/widgets/UIButtonTrigger.h"

namespace Engine {
template <class T>
class FieldList;
}

namespace Velqor {

class ResultScreenView : public UIElement {
public:
    Engine::ObjectRef<Engine::UIWidget> top;
    Engine::ObjectRef<Engine::UIWidget> popup;
    Engine::ObjectRef<Engine::UISprite> background;
    Engine::ObjectRef<Engine::UILabel> lblLevel;

    Engine::ObjectRef<Velqor::ResizeScreenHandler> ResizeScreenHandler;

    static void Fields(Engine::FieldList<ResultScreenView>& aFields);
    static void Bind(Zelkit::Inject::Members<ResultScreenView>& aMembers);

    int LevelValue() const { return _levelValue; }
    // Shows "level {0}".
    void SetLevelValue(int aValue);
    // Puts the top panel against the top edge (the arguments are not needed).
    void UpdateVisual(Engine::Vector2 aScreenSize, float aScale);

    void OnCreate() override;
    void OnDestroy() override;

protected:
    // Dims the scene, drops the top panel in and pops the popup up; aTopShown runs when the top
    // panel has faded in.
    void PlayShow(std::function<void()> aTopShown);
    // The reverse; the view deactivates (Active = false) when the top panel has left.
    void PlayHide();
    // Fades a button out and deactivates it; the tween is not kept.
    static void FadeOutButton(UIButtonTrigger& aButton);

private:
    Engine::TweenHandle _tweenBgAlpha;
    Engine::TweenHandle _tweenTopPosition;
    Engine::TweenHandle _tweenTopAlpha;
    Engine::TweenHandle _tweenPopupAlpha;
    Engine::TweenHandle _tweenPopupScale;
    int _levelValue = 0;
};

} // namespace Velqor
