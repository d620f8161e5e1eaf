/*
 * Turns clicks on the restart button into EventRestart while the screen is shown. Show subscribes
 * once, however often it is called, and Hide or OnDestroy unsubscribes.
 */
#include "game/ui/GameOver/GameOverView.h"

#include "engine/core/GameObject.h"
#include "engine/scene/FieldList.h"

namespace Velqor {

void GameOverView::Fields(Engine::FieldList<GameOverView>& aFields) {
    aFields.Inherit<ResultScreenView>().Add("btnRestart", &GameOverView::btnRestart);
}

GameOverView& GameOverView::Show() {
    if (!_isHasHandlers && btnRestart) {
        btnRestart->EventClick.Add(this, &GameOverView::RestartClickHandler);
        _isHasHandlers = true;
    }
    SetActive(true);
    // HideRestartButton may have faded the button the last time round, so its alpha and active
    // flag are restored.
    if (btnRestart) {
        btnRestart->SetAlpha(1.0f);
        btnRestart->GetGameObject().SetActive(true);
    }
    PlayShow(nullptr);
    return *this;
}

GameOverView& GameOverView::Hide() {
    // Clicks made while the hide animation plays no longer reach EventRestart.
    StopListening();
    PlayHide();
    return *this;
}

void GameOverView::StopListening() {
    if (_isHasHandlers && btnRestart) btnRestart->EventClick.Remove(this, &GameOverView::RestartClickHandler);
    _isHasHandlers = false;
}

void GameOverView::OnDestroy() {
    StopListening();
    ResultScreenView::OnDestroy();
}

void GameOverView::HideRestartButton() {
    if (btnRestart) FadeOutButton(*btnRestart);
}

void GameOverView::RestartClickHandler() { EventRestart.Invoke(); }

} // namespace Velqor
