/*
 * Checks the lobby together with the touch stick through which a tap starts the race: the panels'
 * slide and fade, the saved level number, and what happens on resize and removal. The fixture
 * creates the controllers in one menu with the stick switched off, so a tap can start the race
 * after Show but not before it. Time passes when a test runs frames, and runs counts the changes
 * to Run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/shell/SaveBox.h"
#include "game/ui/HealthBar/HealthBarController.h"
#include "game/ui/Lobby/LobbyController.h"
#include "game/ui/TouchStick/TouchStickController.h"
#include "tests/game/ui/ScreenTestWorld.h"

using namespace Velqor;
using GameStates = StateManager::GameStates;

namespace {

class LobbyControllerTest : public Testing::ScreenTestWorld {
protected:
    LobbyControllerTest() {
        lobby = menu->Create<LobbyController>();
        stick = menu->Create<TouchStickController>();
        bars = menu->Create<HealthBarController>();
        stick->SetEnable(false).SetVisible(false);
        Frames(1);  // first frame: the resize handler lays the views out, the state manager says Start
        // The event is static and the handler captures this fixture. The base destructor clears
        // the event, so a later test cannot call into a destroyed fixture.
        StateManager::OnGameStateChange.Add([this](GameStates aState) {
            if (aState == GameStates::Run) ++runs;
        });
    }
    LobbyView& View() { return *lobby->View(); }
    float TopY() { return View().top->GetTransform().LocalPosition().y; }
    float BottomY() { return View().bottom->GetTransform().LocalPosition().y; }
    // Taking a position as the panel's centre, the top panel rests with its upper edge 10 units
    // above the view's edge, the bottom panel with its lower edge 20 units below.
    float RestTop() { return View().Widget()->Height() / 2.0f - View().top->Height() / 2.0f + 10.0f; }
    float RestBottom() { return View().bottom->Height() / 2.0f - View().Widget()->Height() / 2.0f - 20.0f; }
    // A tap on the lobby's level number, where no button is.
    void TapLobby() {
        script->Tap(script->NextFrame(), Pixel({0.0f, 560.0f}));
        Frames(2);
    }

    std::shared_ptr<LobbyController> lobby;
    std::shared_ptr<TouchStickController> stick;
    std::shared_ptr<HealthBarController> bars;
    int runs = 0;
};

TEST_F(LobbyControllerTest, ShowsTheSavedLevelNumberAndSlidesThePanelsToRest) {
    // The lobby already exists when 7 is saved, so the label shows that the number is read at
    // Show, not kept from creation.
    SaveBox progress;
    progress.displayLevelIndex = 7;
    SaveBoxLoader::Write(progress);
    lobby->Show();
    EXPECT_EQ(View().levelValue->Text(), "Level 7");
    EXPECT_EQ(View().CurrentLevel(), 7);
    EXPECT_GT(TopY(), RestTop());       // starts above the view
    EXPECT_LT(BottomY(), RestBottom());  // and below it
    EXPECT_FLOAT_EQ(View().Alpha(), 0.0f);
    Seconds(0.6f);
    EXPECT_NEAR(TopY(), RestTop(), 0.01f);
    EXPECT_NEAR(BottomY(), RestBottom(), 0.01f);
    EXPECT_FLOAT_EQ(View().Alpha(), 1.0f);
}

TEST_F(LobbyControllerTest, ATapAnywhereStartsTheRaceOnceThroughTheStick) {
    lobby->Show();
    Seconds(0.6f);
    TapLobby();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(states->GameState(), GameStates::Run);
    Seconds(0.6f);
    EXPECT_FALSE(View().GetGameObject().ActiveSelf());  // faded out and deactivated
    TapLobby();
    EXPECT_EQ(runs, 1);  // a later release does nothing for the lobby
}

TEST_F(LobbyControllerTest, TwoShowsArmTheStartOnce) {
    lobby->Show();
    lobby->Show();
    Seconds(0.6f);
    TapLobby();
    EXPECT_EQ(runs, 1);
}

TEST_F(LobbyControllerTest, TapsBeforeShowDoNotStartTheRace) {
    TapLobby();
    EXPECT_EQ(runs, 0);
    lobby->Show();
    Seconds(0.6f);
    EXPECT_EQ(runs, 0);
}

TEST_F(LobbyControllerTest, ShowDuringTheHideSlidesInAgainFromOffScreen) {
    lobby->Show();
    Seconds(0.6f);
    lobby->Hide();
    Seconds(0.2f);
    lobby->Show();
    // The slide restarts with the panel's lower edge on the view's upper edge, not from where the
    // hide had got to. The interrupted hide must not deactivate the view later either.
    EXPECT_NEAR(TopY(), View().Widget()->Height() / 2.0f + View().top->Height() / 2.0f, 0.01f);
    Seconds(0.6f);
    EXPECT_TRUE(View().GetGameObject().ActiveSelf());
    EXPECT_NEAR(TopY(), RestTop(), 0.01f);
}

TEST_F(LobbyControllerTest, AResizeWhileHiddenMovesThePanelsToRest) {
    world.SetScreenSize(1080, 1920);
    Frames(2);
    EXPECT_FALSE(View().GetGameObject().ActiveSelf());
    // The UI width is 1792 * 1080 / 1920 = 1008, and the view is 20 units wider.
    EXPECT_EQ(View().Widget()->Width(), 1028);
    EXPECT_NEAR(TopY(), RestTop(), 0.01f);
    EXPECT_NEAR(BottomY(), RestBottom(), 0.01f);
}

TEST_F(LobbyControllerTest, RemovalDisarmsTheStick) {
    lobby->Show();
    Seconds(0.6f);
    // Show has armed the stick by now. The fixture's pointer keeps the controller object alive, so
    // a start left armed would still reach it.
    menu->DestroyController<LobbyController>();
    TapLobby();  // would call into the removed controller
    EXPECT_EQ(runs, 0);
}

} // namespace
