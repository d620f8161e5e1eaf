/*
 * Runs the end-of-race reward as a chain of callbacks. Show loads the saved progress and waits for
 * the claim; ClaimHandler launches the coins, CoinsArrivedHandler writes the new progress, and
 * after a short delay LoadNextBehindCover swaps the level, ending in LevelLoadedHandler with the
 * lobby. The _saveBox filled in Show is carried through the chain, so Show must come before a
 * claim. Steps that run later hold a weak pointer and also test _view, since the controller can
 * outlive its removal from the engine.
 */
#include "game/ui/Debriefing/DebriefingController.h"

#include "framework/core/ZelDelayed.h"
#include "framework/logging/Z.h"
#include "game/ui/FlyingCoins/FlyingCoinsController.h"
#include "game/ui/InGame/InGameController.h"
#include "game/ui/Lobby/LobbyController.h"
#include "game/ui/Transition/TransitionController.h"
#include "game/ui/screens/FindController.h"
#include "game/ui/screens/ScreenView.h"
#include "game/ui/widgets/InjectOrReport.h"

namespace Velqor {

namespace {
constexpr float kCoverDelay = 0.5f;
} // namespace

void DebriefingController::Bind(Zelkit::Inject::Members<DebriefingController>& aMembers) {
    aMembers.Field(&DebriefingController::Game).Field(&DebriefingController::LevelManager);
}

void DebriefingController::AddedToEngine() {
    // Injection comes first, because the view's parent is taken from Game.
    InjectOrReport(*this, "DebriefingController");
    _view = CreateScreenView<DebriefingView>(kViewPath, Game ? Game->UiRoot() : nullptr);
    _coins = FindController<FlyingCoinsController>();
    if (_coins) {
        _coins->EventCoinSpawn.Add(this, &DebriefingController::CoinSpawnHandler);
        _coins->EventCoinCollect.Add(this, &DebriefingController::CoinCollectHandler);
    }
    _ingame = FindController<InGameController>();
    _saveBox = SaveBox();
}

void DebriefingController::RemovedFromEngine() {
    StopListening();
    if (_coins) {
        _coins->EventCoinSpawn.Remove(this, &DebriefingController::CoinSpawnHandler);
        _coins->EventCoinCollect.Remove(this, &DebriefingController::CoinCollectHandler);
        _coins->OnComplete(nullptr);  // it would call back into this controller
    }
    _coins.reset();
    _ingame.reset();
    DestroyScreenView(_view);
    _saveBox = SaveBox();
    Game.Reset();
    LevelManager.Reset();
}

void DebriefingController::Show() {
    DebriefingView* view = _view.Get();
    if (!view) return;
    if (!_isHasHandlers) {
        view->EventClaim.Add(this, &DebriefingController::ClaimHandler);
        _isHasHandlers = true;
    }
    view->SetRewardValue(kReward);
    SaveBoxLoader::Load(_saveBox);
    view->SetLevelValue(_saveBox.displayLevelIndex);
    view->Show();
}

void DebriefingController::StopListening() {
    if (_isHasHandlers)
        if (DebriefingView* view = _view.Get()) view->EventClaim.Remove(this, &DebriefingController::ClaimHandler);
    _isHasHandlers = false;
}

void DebriefingController::Hide() {
    StopListening();
    if (DebriefingView* view = _view.Get()) view->Hide();
}

void DebriefingController::ClaimHandler() {
    // Unsubscribes first, so further clicks while the coins fly cannot grant the reward again.
    StopListening();
    DebriefingView* view = _view.Get();
    if (view) view->HideClaimButton();
    // The counter starts from the saved total without the reward; CoinCollectHandler then raises
    // it coin by coin.
    if (_ingame) _ingame->SetCashValue(_saveBox.coins).ShowCashBar(true);
    if (!_coins || !view) {
        // Without the coin burst the reward is still granted and the flow goes on.
        CoinsArrivedHandler();
        return;
    }
    const Engine::Vector3 target = _ingame ? _ingame->GetCashBarPosition() : Engine::Vector3{};
    std::weak_ptr<DebriefingController> self = weak_from_this();
    // 250 / 10 gives 25 coins, and 25 collects of 10 bring the counter up by the full 250. The
    // reward must stay a multiple of the denomination, or the counter would end below the saved
    // total.
    _coins->SpawnCoins(kReward / kDenomination, view->GetCoinsIconPosition(), target).OnComplete([self] {
        if (std::shared_ptr<DebriefingController> controller = self.lock(); controller && controller->_view)
            controller->CoinsArrivedHandler();
    });
}

void DebriefingController::CoinSpawnHandler() {
    // The reward label runs down to 0 once coins leave it; later spawns just set the same target
    // again.
    if (DebriefingView* view = _view.Get()) view->SetRewardValue(0);
}

void DebriefingController::CoinCollectHandler() {
    if (_ingame) _ingame->SetCash(_ingame->Cash() + static_cast<float>(kDenomination));
}

void DebriefingController::CoinsArrivedHandler() {
    if (_ingame) _ingame->ShowCashBar(false);
    Hide();
    // The new progress is written before the delay and the level load, so a quit during either
    // keeps the reward.
    _saveBox.coins += kReward;
    _saveBox.levelIndex += 1;
    _saveBox.displayLevelIndex += 1;
    SaveBoxLoader::Write(_saveBox);
    std::weak_ptr<DebriefingController> self = weak_from_this();
    Zelkit::Core::ZelDelayed::Call(kCoverDelay, [self] {
        if (std::shared_ptr<DebriefingController> controller = self.lock(); controller && controller->_view)
            controller->LoadNextBehindCover();
    });
}

void DebriefingController::LoadNextBehindCover() {
    std::shared_ptr<TransitionController> transition = FindController<TransitionController>();
    std::weak_ptr<DebriefingController> self = weak_from_this();
    auto loadNext = [self] {
        std::shared_ptr<DebriefingController> controller = self.lock();
        Velqor::LevelManager* levels = controller && controller->_view ? controller->LevelManager.Get() : nullptr;
        if (!levels) return;
        if (levels->TotalLevels() <= 0) {
            // Clamping to TotalLevels - 1 would store -1 as the next level.
            Zelkit::Core::Z::Assert(true, "Debriefing: the level manager has no levels; nothing is loaded.", "Debriefing");
            return;
        }
        // Registered before the load is requested, so that even an immediate finish reaches the
        // handler.
        levels->OnLoaded([self] {
            if (std::shared_ptr<DebriefingController> loaded = self.lock(); loaded && loaded->_view)
                loaded->LevelLoadedHandler();
        });
        SaveBox& save = controller->_saveBox;
        // With 5 levels, a saved index of 0 to 3 is loaded directly. From 4 on the index is held
        // at 4 and a random level is loaded; the next claim raises it to 5 and comes back to this
        // branch, while displayLevelIndex keeps climbing.
        if (save.levelIndex < levels->TotalLevels() - 1) {
            levels->UnloadCurrentAndLoad(save.levelIndex);
        } else {
            save.levelIndex = levels->TotalLevels() - 1;
            SaveBoxLoader::Write(save);
            levels->UnloadCurrentAndLoadRandom();
        }
    };
    // Without a transition controller the level still changes, just with no cover over it.
    if (!transition) {
        loadNext();
        return;
    }
    transition->OnShowComplete(loadNext);
    transition->Show();
}

void DebriefingController::LevelLoadedHandler() {
    if (std::shared_ptr<TransitionController> transition = FindController<TransitionController>()) transition->Hide();
    if (std::shared_ptr<LobbyController> lobby = FindController<LobbyController>()) lobby->Show();
}

} // namespace Velqor
