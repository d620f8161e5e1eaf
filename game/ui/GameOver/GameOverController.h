#pragma once
// The screen after a fall: its restart reloads the same level behind the transition cover and
// brings the lobby up; the saved progress is read for the level number, never written.
#include <memory>

#include "engine/core/ObjectRef.h"
#include "framework/core/ISystem.h"
#include "framework/inject/Members.h"
#include "game/shell/Game.h"
#include "game/shell/LevelManager.h"
#include "game/shell/SaveBox.h"
#include "game/ui/GameOver/GameOverView.h"
#include "game/ui/screens/IController.h"

namespace Velqor {

class GameOverController : public IController,
                           public Zelkit::Core::ISystem,
                           public std::enable_shared_from_this<GameOverController> {
public:
    static constexpr const char* kViewPath = "UI/GameOverView/GameOverView";

    Engine::ObjectRef<Velqor::Game> Game;
    Engine::ObjectRef<Velqor::LevelManager> LevelManager;

    static void Bind(Zelkit::Inject::Members<GameOverController>& aMembers);

    void AddedToEngine() override;
    void RemovedFromEngine() override;
    void Show() override;
    void Hide() override;

    GameOverView* View() const { return _view.Get(); }

private:
    void RestartHandler();
    void ReloadBehindCover();
    void LevelLoadedHandler();
    void StopListening();

    Engine::ObjectRef<GameOverView> _view;
    bool _hasHandlers = false;
    SaveBox _saveBox;
};

} // namespace Velqor
