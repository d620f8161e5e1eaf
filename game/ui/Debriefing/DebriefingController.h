#pragma once
// The reward after a finished race: the claim sends the reward coins into the HUD's counter,
// saves the new total and the next level, and loads that level behind the transition cover.
#include <memory>

#include "engine/core/ObjectRef.h"
#include "framework/core/ISystem.h"
#include "framework/inject/Members.h"
#include "game/shell/Game.h"
#include "game/shell/LevelManager.h"
#include "game/shell/SaveBox.h"
#include "game/ui/Debriefing/DebriefingView.h"
#include "game/ui/screens/IController.h"

namespace Velqor {

class FlyingCoinsController;
class InGameController;

class DebriefingController : public IController,
                             public Zelkit::Core::ISystem,
                             public std::enable_shared_from_this<DebriefingController> {
public:
    static constexpr const char* kViewPath = "UI/DebriefingView/DebriefingView";
    static constexpr int kReward = 250;
    // Coins each flying coin adds to the counter: the reward flies in as kReward / kDenomination coins.
    static constexpr int kDenomination = 10;

    Engine::ObjectRef<Velqor::Game> Game;
    Engine::ObjectRef<Velqor::LevelManager> LevelManager;

    static void Bind(Zelkit::Inject::Members<DebriefingController>& aMembers);

    void AddedToEngine() override;
    void RemovedFromEngine() override;
    void Show() override;
    void Hide() override;

    DebriefingView* View() const { return _view.Get(); }
    const SaveBox& Progress() const { return _saveBox; }

private:
    void ClaimHandler();
    void CoinSpawnHandler();
    void CoinCollectHandler();
    void CoinsArrivedHandler();
    // Brings the cover up and loads the next level behind it.
    void LoadNextBehindCover();
    void LevelLoadedHandler();
    void StopListening();

    Engine::ObjectRef<DebriefingView> _view;
    std::shared_ptr<FlyingCoinsController> _coins;
    std::shared_ptr<InGameController> _ingame;
    bool _isHasHandlers = false;
    SaveBox _saveBox;
};

} // namespace Velqor
