#pragma once
// The screen after a fall: the banner, the popup with the level and one restart button.
#include "engine/core/ObjectRef.h"
#include "framework/core/Event.h"
#include "game/ui/Debriefing/ResultScreenView.h"
#include "game/ui/widgets/UIButtonTrigger.h"

namespace Engine {
template <class T>
class FieldList;
}

namespace Velqor {

class GameOverView : public ResultScreenView {
public:
    Zelkit::Event<> EventRestart;

    Engine::ObjectRef<UIButtonTrigger> btnRestart;

    static void Fields(Engine::FieldList<GameOverView>& aFields);

    GameOverView& Show();
    GameOverView& Hide();
    void HideRestartButton();
    bool IsListening() const { return _isHasHandlers; }

    void OnDestroy() override;

private:
    void RestartClickHandler();
    void StopListening();

    bool _isHasHandlers = false;
};

} // namespace Velqor
