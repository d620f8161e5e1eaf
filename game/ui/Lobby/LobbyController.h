#pragma once
// The lobby: shows the number of the level about to be played and arms the touch stick so that
// the player's first lift starts the race (HUD, stick and name tags up, state Run).
#include "engine/core/ObjectRef.h"
#include "framework/core/ISystem.h"
#include "framework/inject/Members.h"
#include "game/shell/SaveBox.h"
#include "game/ui/Lobby/LobbyView.h"
#include "game/ui/screens/IController.h"

namespace Velqor {

class Game;

class LobbyController : public IController, public Zelkit::Core::ISystem {
public:
    static constexpr const char* kViewPath = "UI/LobbyView/LobbyView";

    static void Bind(Zelkit::Inject::Members<LobbyController>& aMembers);
    void SetGame(Velqor::Game* aGame);

    void AddedToEngine() override;
    void RemovedFromEngine() override;

    // Reloads the saved progress, shows its level number and arms the start signal.
    void Show() override;
    void Hide() override;

    LobbyView* View() const { return _view.Get(); }
    const SaveBox& Progress() const { return _saveBox; }

private:
    void StartHandler();

    Engine::ObjectRef<Velqor::Game> _game;
    Engine::ObjectRef<LobbyView> _view;
    SaveBox _saveBox;
    bool _armed = false;  // the stick holds StartHandler
};

} // namespace Velqor
