#pragma once
// The screen before each race: the level number in a top panel and the play hint in a bottom
// panel, both sliding in from the screen edges. It has no button: the race starts on the touch
// stick's release, which the controller arms.
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIWidget.h"
#include "framework/inject/Members.h"
#include "game/ui/Resize/ResizeScreenHandler.h"
#include "game/ui/widgets/TemplateFault.h"
#include "game/ui/screens/UIElement.h"

namespace Engine {
template <class T>
class FieldList;
}

namespace Velqor {

class LobbyView : public UIElement {
public:
    static constexpr float kSlideTime = 0.5f;

    Engine::ObjectRef<Engine::UIWidget> top;
    Engine::ObjectRef<Engine::UIWidget> bottom;
    Engine::ObjectRef<Engine::UILabel> levelValue;

    Engine::ObjectRef<Velqor::ResizeScreenHandler> ResizeScreenHandler;

    static void Fields(Engine::FieldList<LobbyView>& aFields);
    static void Bind(Zelkit::Inject::Members<LobbyView>& aMembers);

    int CurrentLevel() const { return _currentLevel; }
    // Shows the value as "Level {0}".
    void SetCurrentLevel(int aLevel);

    LobbyView& Show();
    LobbyView& Hide();
    // Puts both panels at their resting places (the arguments are not needed: the panels follow
    // the widgets' heights).
    void UpdateVisual(Engine::Vector2 aScreenSize, float aScale);

    void OnCreate() override;
    void OnDestroy() override;

private:
    // Both panels set; reported once otherwise.
    bool HasPanels();
    float ViewHeight();

    int _currentLevel = 0;
    Engine::TweenHandle _tweenTop;
    Engine::TweenHandle _tweenBottom;
    Engine::TweenHandle _tweenAlpha;
    TemplateFault _noPanels;
};

} // namespace Velqor
