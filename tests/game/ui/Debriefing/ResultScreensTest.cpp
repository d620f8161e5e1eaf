/*
 * Plays the debriefing and game over screens through their controllers, with the coin burst and
 * the HUD counter running beside them. A claim on the debriefing starts a burst: the reward counts
 * down, arriving coins raise the HUD's cash, and the save is written with the new coins and the
 * next level. Without a coins controller the claim grants and saves directly. Game over only
 * offers a restart and leaves the progress alone. Each test shows a screen and lets time pass
 * before it clicks or measures.
 */
#include <gtest/gtest.h>

#include "game/shell/SaveBox.h"
#include "game/ui/Debriefing/DebriefingController.h"
#include "game/ui/FlyingCoins/FlyingCoinsController.h"
#include "game/ui/GameOver/GameOverController.h"
#include "game/ui/InGame/InGameController.h"
#include "framework/inject/ZelInject.h"
#include "game/shell/LevelManager.h"
#include "tests/game/ui/ScreenTestWorld.h"

using namespace Velqor;

namespace {

class ResultScreensTest : public Testing::ScreenTestWorld {
protected:
    ResultScreensTest() {
        // The level manager the controllers inject (the shared test world's Game has none).
        Zelkit::Inject::ZelInject::Container()->RegisterSingleton<LevelManager>(
            game->GetGameObject().AddComponent<LevelManager>());
        coins = menu->Create<FlyingCoinsController>();
        hud = menu->Create<InGameController>();
        debriefing = menu->Create<DebriefingController>();
        gameOver = menu->Create<GameOverController>();
        Frames(1);
        // Counts take-offs over all bursts, so a claim that was taken twice would show up as more
        // than 25.
        coins->EventCoinSpawn.Add([this] { ++spawned; });
    }
    DebriefingView& Debriefing() { return *debriefing->View(); }
    // Fills only these three fields and leaves the others at their defaults. aLevel is the stored
    // index and aShown the number displayed to the player; the two may differ.
    void Save(int aLevel, int aShown, int aCoins) {
        SaveBox save;
        save.levelIndex = aLevel;
        save.displayLevelIndex = aShown;
        save.coins = aCoins;
        SaveBoxLoader::Write(save);
    }

    std::shared_ptr<FlyingCoinsController> coins;
    std::shared_ptr<InGameController> hud;
    std::shared_ptr<DebriefingController> debriefing;
    std::shared_ptr<GameOverController> gameOver;
    int spawned = 0;
};

TEST_F(ResultScreensTest, TheRewardCountsUpToExactly250) {
    debriefing->Show();
    Frames(1);
    // After a single frame the value must have left 0 without having jumped to the end.
    EXPECT_GT(Debriefing().DisplayRewardValue(), 0.0f);
    EXPECT_LT(Debriefing().DisplayRewardValue(), 250.0f);
    Seconds(4.0f);
    EXPECT_EQ(Debriefing().lblReward->Text(), "250");
    EXPECT_EQ(Debriefing().RewardValue(), 250);
}

TEST_F(ResultScreensTest, TheLevelTextsUseTheirOwnCase) {
    // Index 3 and shown number 12 are far apart, so a text built from the wrong field is noticed.
    Save(3, 12, 0);
    debriefing->Show();
    gameOver->Show();
    EXPECT_EQ(Debriefing().lblLevel->Text(), "level 12");
    EXPECT_EQ(gameOver->View()->lblLevel->Text(), "level 12");
}

TEST_F(ResultScreensTest, TheScreenDimsDropsTheBannerAndPopsThePopupIn) {
    debriefing->Show();
    Seconds(1.0f);
    DebriefingView& view = Debriefing();
    EXPECT_NEAR(view.background->Alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(view.popup->Alpha(), 1.0f, 1e-4f);
    EXPECT_NEAR(view.popup->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    // The banner rests with its upper edge 10 units above the view's. With a view 1000 high and a
    // banner 200 high that is 500 - 100 + 10 = 410 for its centre, which puts the edge at 510.
    const float rest = view.Widget()->Height() / 2.0f - view.top->Height() / 2.0f + 10.0f;
    EXPECT_NEAR(view.top->GetTransform().LocalPosition().y, rest, 0.01f);
    EXPECT_TRUE(view.effGlow->GetGameObject().ActiveSelf()) << "the glow comes with the banner";
    debriefing->Hide();
    // The glow goes off in the Hide call itself, while the rest of the view stays active until its
    // fade has ended.
    EXPECT_FALSE(view.effGlow->GetGameObject().ActiveSelf());
    Seconds(0.8f);
    EXPECT_FALSE(view.GetGameObject().ActiveSelf()) << "deactivated 0.75 s after Hide";
}

TEST_F(ResultScreensTest, AClaimFliesTheRewardIntoTheCounterAndSavesTheNextLevelOnce) {
    Save(0, 1, 400);
    hud->Show();  // the HUD is up after a race: its counter counts
    debriefing->Show();
    Seconds(1.0f);
    Debriefing().btnClaim->OnClick();
    Debriefing().btnClaim->OnClick();  // a double tap
    // The counter still shows the saved amount, because the reward is added by arriving coins and
    // not by the click.
    EXPECT_EQ(hud->View()->cashBar->label->Text(), "400");
    Seconds(0.3f);
    EXPECT_EQ(Debriefing().RewardValue(), 0) << "the reward counts down while the coins fly";
    Seconds(3.0f);
    EXPECT_EQ(spawned, 25) << "one burst";
    // 25 coins of 10 make 250, and 400 + 250 = 650. A second claim from the double tap would end
    // higher.
    EXPECT_EQ(hud->Cash(), 650.0f) << "each arrival adds 10 to the counter";
    const SaveBox saved = SaveBoxLoader::Load();
    EXPECT_EQ(saved.coins, 650);
    // Both level numbers move on by one, index 0 to 1 and shown level 1 to 2; a repeated save
    // would advance them further.
    EXPECT_EQ(saved.levelIndex, 1);
    EXPECT_EQ(saved.displayLevelIndex, 2);
}

TEST_F(ResultScreensTest, TheClaimButtonIsReachedByATapAtItsCentre) {
    debriefing->Show();
    Seconds(1.0f);
    auto* widget = Debriefing().btnClaim->GetGameObject().GetComponent<Engine::UIWidget>();
    const Engine::Rect box = widget->LocalRect();
    // The centre goes from the widget's own space to the world and then into root space, which is
    // what Pixel takes to find the screen point.
    const Engine::Vector3 centre =
        uiRoot->GetTransform().InverseTransformPoint(widget->GetTransform().TransformPoint({box.Center().x, box.Center().y, 0}));
    // The tap is scripted for the coming frame, so nothing is pressed until frames run.
    script->Tap(script->NextFrame(), Pixel({centre.x, centre.y}));
    Frames(2);
    Seconds(0.5f);
    EXPECT_GT(spawned, 0) << "the claim was taken";
}

TEST_F(ResultScreensTest, TheCoinsStartAtTheIconInRootSpace) {
    debriefing->Show();
    Seconds(1.0f);
    const Engine::Vector3 icon =
        uiRoot->GetTransform().InverseTransformPoint(Debriefing().coins->GetTransform().Position());
    // The burst uses root space for its start point, so the icon's world position is converted
    // before the two are compared.
    EXPECT_NEAR(Debriefing().GetCoinsIconPosition().x, icon.x, 0.5f);
    EXPECT_NEAR(Debriefing().GetCoinsIconPosition().y, icon.y, 0.5f);
}

TEST_F(ResultScreensTest, WithoutTheCoinsControllerTheClaimStillGrantsAndSaves) {
    // The debriefing is removed first and created again once the coins controller is gone, so the
    // new one starts without it.
    menu->DestroyController<DebriefingController>();
    menu->DestroyController<FlyingCoinsController>();
    debriefing = menu->Create<DebriefingController>();
    Save(0, 1, 10);
    debriefing->Show();
    Seconds(1.0f);
    Debriefing().btnClaim->OnClick();
    // 10 + 250 = 260 is already stored when OnClick returns; no time passes between the click and
    // this check.
    EXPECT_EQ(SaveBoxLoader::Load().coins, 260);
}

TEST_F(ResultScreensTest, ARemovedDebriefingIsNotCalledBackByItsBurst) {
    debriefing->Show();
    Seconds(1.0f);
    Debriefing().btnClaim->OnClick();
    // The burst is still in the air here, and its completion callback belongs to the controller
    // being removed.
    menu->DestroyController<DebriefingController>();
    Seconds(3.0f);  // the burst lands with nobody to tell
    EXPECT_EQ(SaveBoxLoader::Load().coins, 0) << "nothing saved by a controller that is gone";
}

TEST_F(ResultScreensTest, GameOverRestartAnswersTheFirstClickOnlyAndHides) {
    gameOver->Show();
    Seconds(1.0f);
    GameOverView& view = *gameOver->View();
    view.btnRestart->OnClick();
    // Listening ends inside the first click, which is why the second one below finds nobody to
    // answer it.
    EXPECT_FALSE(view.IsListening());
    view.btnRestart->OnClick();
    Seconds(0.8f);
    EXPECT_FALSE(view.GetGameObject().ActiveSelf());
    EXPECT_FALSE(view.btnRestart->GetGameObject().ActiveSelf());
    const SaveBox saved = SaveBoxLoader::Load();
    EXPECT_EQ(saved.coins, 0) << "a restart writes no progress";
}

TEST_F(ResultScreensTest, ShowingAgainBringsTheButtonBack) {
    gameOver->Show();
    Seconds(1.0f);
    gameOver->View()->btnRestart->OnClick();
    Seconds(1.0f);
    // The restart switched the button off and stopped listening, so Show has to undo both and
    // bring the alpha back to full.
    gameOver->Show();
    EXPECT_TRUE(gameOver->View()->btnRestart->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(gameOver->View()->btnRestart->Alpha(), 1.0f);
    EXPECT_TRUE(gameOver->View()->IsListening());
}

} // namespace
