/*
 * Forwards restart clicks as EventRestart between Show and Hide, with the slide inherited from
 * HudPart. _isHasHandlers keeps repeated Show calls from subscribing twice.
 */
#include "game/ui/InGame/ButtonsBar.h"

#include "engine/scene/FieldList.h"

namespace Velqor {

void ButtonsBar::Fields(Engine::FieldList<ButtonsBar>& aFields) {
    aFields.Inherit<HudPart>().Add("btnRestart", &ButtonsBar::btnRestart);
}

void ButtonsBar::Show() {
    if (!_isHasHandlers && btnRestart) {
        btnRestart->EventClick.Add(this, &ButtonsBar::RestartClickHandler);
        _isHasHandlers = true;
    }
    SlideIn();
}

void ButtonsBar::Hide() {
    // Listening stops before the slide-out begins, so clicks during it are ignored.
    if (_isHasHandlers && btnRestart) btnRestart->EventClick.Remove(this, &ButtonsBar::RestartClickHandler);
    _isHasHandlers = false;
    SlideOut();
}

void ButtonsBar::OnDestroy() {
    // A bar destroyed while shown has not gone through Hide.
    if (_isHasHandlers && btnRestart) btnRestart->EventClick.Remove(this, &ButtonsBar::RestartClickHandler);
    _isHasHandlers = false;
    HudPart::OnDestroy();
}

void ButtonsBar::RestartClickHandler() { EventRestart.Invoke(); }

} // namespace Velqor
