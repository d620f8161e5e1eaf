#pragma once
// The HUD's bar of buttons: one restart button, listened to only while the bar is shown.
#include "engine/core/ObjectRef.h"
#include "framework/core/Event.h"
#include "game/ui/InGame/HudPart.h"
#include "game/ui/widgets/UIButtonTrigger.h"

namespace Engine {
template <class T>
class FieldList;
}

namespace Velqor {

class ButtonsBar : public HudPart {
public:
    Zelkit::Event<> EventRestart;
    Engine::ObjectRef<UIButtonTrigger> btnRestart;

    static void Fields(Engine::FieldList<ButtonsBar>& aFields);

    void Show();
    void Hide();
    bool IsListening() const { return _isHasHandlers; }

    void OnDestroy() override;

private:
    void RestartClickHandler();

    bool _isHasHandlers = false;
};

} // namespace Velqor
