/*
 * Checks the in-race HUD through InGameController: the progress bar with its roller, the cash
 * counter and the restart button. Each part starts hidden and is switched on by a Show call that
 * returns the controller, so calls can be chained. Progress and cash both ease towards a target
 * frame by frame and snap once close, while SetLevelProgress and SetCashValue jump straight there.
 * A restart announces the Start state on the static event, which the fixture counts in restarts.
 * Once the view is gone the controller still answers, with zeros and no effect.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/UIModule.h"
#include "game/ui/InGame/InGameController.h"
#include "framework/inject/ZelInject.h"
#include "game/shell/LevelManager.h"
#include "tests/game/ui/ScreenTestWorld.h"

using namespace Velqor;
using GameStates = StateManager::GameStates;

namespace {

class InGameControllerTest : public Testing::ScreenTestWorld {
protected:
    InGameControllerTest() {
        // The level manager the controllers inject (the shared test world's Game has none).
        Zelkit::Inject::ZelInject::Container()->RegisterSingleton<LevelManager>(
            game->GetGameObject().AddComponent<LevelManager>());
        hud = menu->Create<InGameController>();
        Frames(1);
        hud->Show();
        // Added after the first frame, so a Start announced before this point is not taken for a
        // restart.
        StateManager::OnGameStateChange.Add([this](GameStates aState) {
            if (aState == GameStates::Start) ++restarts;
        });
    }
    LevelProgress& Progress() { return *hud->View()->levelProgress; }
    CashBar& Cash() { return *hud->View()->cashBar; }
    float Fill() { return Progress().fill->FillAmount(); }
    float Roller() { return Progress().roller->GetTransform().LocalPosition().x; }
    // One frame of aSeconds.
    void Frame(float aSeconds) {
        world.Frame(aSeconds);
        // The framework has a tick of its own beside the world's, and a frame is complete only
        // when both have run.
        Zelkit::Core::ZelEngine::Execute();
    }

    std::shared_ptr<InGameController> hud;
    int restarts = 0;
};

TEST_F(InGameControllerTest, TheHudPartsStartHiddenAndTheViewSitsUnderTheRoot) {
    EXPECT_FALSE(Cash().GetGameObject().ActiveSelf());
    EXPECT_FALSE(Progress().GetGameObject().ActiveSelf());
    EXPECT_EQ(hud->View()->Widget()->Height(), static_cast<int>(uiRoot->Height()) + 20);
}

TEST_F(InGameControllerTest, ProgressApproachesItsTargetAndSnapsOnceClose) {
    hud->ShowProgressBar(true).SetProgress(0.5f);
    Frames(1);
    // Each frame closes 4 * dt of the remaining gap. From 0 towards 0.5 at 1/60 s that is 0.5 * 4
    // / 60, or about 0.033.
    EXPECT_NEAR(Progress().DisplayProgress(), 4.0f * 0.5f / 60.0f, 1e-4f);
    Seconds(0.5f);
    EXPECT_LT(Progress().DisplayProgress(), 0.5f) << "still easing in after half a second";
    Seconds(1.0f);
    // Exact on purpose: easing by a share of the gap only comes closer and closer, so the final
    // value has to be set by the snap.
    EXPECT_EQ(Progress().DisplayProgress(), 0.5f);
    EXPECT_FALSE(Progress().IsAnimating());
    EXPECT_NEAR(Fill(), 0.5f, 1e-5f);
    // At half progress the roller is in the middle of its range, which is x = 0.
    EXPECT_NEAR(Roller(), 0.0f, 1e-3f);
}

TEST_F(InGameControllerTest, AJumpToTheEndDrawsTheFullBarAndEndsARunningEase) {
    hud->ShowProgressBar(true).SetProgress(0.3f);
    Frames(2);
    hud->SetLevelProgress(1.0f);
    // A full bar is not a fill of 1. The sprite has an undrawn share of 0.125 at each end, so
    // progress p gives 0.125 + p * 0.75: 0.5 stays 0.5, and 1 becomes 0.875.
    EXPECT_NEAR(Fill(), 0.875f, 1e-5f);
    EXPECT_NEAR(Roller(), Progress().rollerEndPosition, 1e-3f);
    Frames(1);
    // The ease towards 0.3 must be dropped, or the next frame would pull the bar back from the
    // end.
    EXPECT_FALSE(Progress().IsAnimating());
    EXPECT_EQ(hud->LevelProgress(), 1.0f);
}

TEST_F(InGameControllerTest, TheRollerSitsOnTheEdgeOfTheFill) {
    // The template keeps the fill's width times its drawn share equal to the roller's range.
    const float width = static_cast<float>(Progress().fill->Width());
    const float offset = Progress().fillOffset;
    // The roller's ends lie on either side of 0, so the sum of their absolute values is the
    // distance it travels.
    const float range = std::abs(Progress().rollerStartPosition) + std::abs(Progress().rollerEndPosition);
    // Only the part between the two undrawn ends counts. If someone changes the sprite width or
    // the offset without the roller's ends, the roller drifts off the edge.
    EXPECT_NEAR(width * (1.0f - 2.0f * offset), range, 0.5f);
    EXPECT_NEAR(Progress().fill->GetTransform().LocalPosition().x, 0.0f, 1e-3f);
}

TEST_F(InGameControllerTest, TheCashCounterShowsAValueAtOnceAndCountsToTheNext) {
    // The value is set before the bar is shown, so it appears with 120 and does not count up from
    // an older number.
    hud->SetCashValue(120).ShowCashBar(true);
    EXPECT_EQ(Cash().label->Text(), "120");
    hud->SetCash(130.0f);
    Frames(1);
    // One frame must leave the label short of the target, which tells counting from jumping.
    EXPECT_NE(Cash().label->Text(), "130");
    Seconds(2.0f);
    EXPECT_EQ(Cash().label->Text(), "130");
    EXPECT_FALSE(Cash().IsAnimating());
}

TEST_F(InGameControllerTest, SettingTheSameCashStartsNoCount) {
    hud->SetCashValue(50);
    // Floats near 50 lie about 0.000004 apart, so this literal rounds to exactly 50.
    hud->SetCash(50.000001f);
    EXPECT_FALSE(Cash().IsAnimating());
}

// Frames as long as a hitch (the engine caps a frame at 1/3 s): with the counting speed of the
// template the blend factor reaches 2, where the plain blend would swing around the target.
class CashCounterHitchTest : public InGameControllerTest, public ::testing::WithParamInterface<float> {};

TEST_P(CashCounterHitchTest, LongFramesNeverCarryTheCountPastItsTarget) {
    hud->SetCashValue(0).ShowCashBar(true);
    hud->SetCash(1000.0f);
    for (int i = 0; i < 5; ++i) {
        Frame(GetParam());
        EXPECT_LE(Cash().DisplayValue(), 1000.0f);
        EXPECT_GE(Cash().DisplayValue(), 0.0f);
    }
    // Staying within bounds is not enough: five long frames must also land on the target itself.
    EXPECT_EQ(Cash().DisplayValue(), 1000.0f);
}

// A factor of 2 at 1/3 s means a speed of 6, so these lengths give 1.2, 1.8 and 2. Unclamped, the
// first frame would reach 1200, 1800 or 2000, and at a factor of 2 the count would then swing
// between 0 and 2000 for good.
INSTANTIATE_TEST_SUITE_P(FrameLengths, CashCounterHitchTest, ::testing::Values(0.2f, 0.3f, 1.0f / 3.0f));

TEST_F(InGameControllerTest, HidingACashBarRightAfterShowingItSlidesOutAndDeactivates) {
    hud->ShowCashBar(true);
    // Three frames leave the slide-in unfinished, so the slide-out has to take over from partway.
    Frames(3);
    hud->ShowCashBar(false);
    Seconds(0.3f);
    EXPECT_FALSE(Cash().GetGameObject().ActiveSelf());
    // 60 is the container's hidden height. It must get there exactly, wherever the slide-out
    // began.
    EXPECT_NEAR(Cash().container->GetTransform().LocalPosition().y, 60.0f, 1e-3f);
}

TEST_F(InGameControllerTest, TheCashBarPositionIsTheIconInRootSpace) {
    hud->ShowCashBar(true);
    // Lets the slide-in finish first, because the icon moves along with the container.
    Seconds(0.3f);
    const Engine::Vector3 target = hud->GetCashBarPosition();
    Engine::Transform* icon = Cash().GetTransform().Find("Container/Icon");
    ASSERT_NE(icon, nullptr);
    const Engine::Vector3 iconInRoot = uiRoot->GetTransform().InverseTransformPoint(icon->Position());
    EXPECT_NEAR(target.x, iconInRoot.x, 0.5f);
    EXPECT_NEAR(target.y, iconInRoot.y, 0.5f);
}

TEST_F(InGameControllerTest, ShowingTheRestartButtonTwiceStillRestartsOnce) {
    // If the second call added a second listener, the click below would restart twice.
    hud->ShowRestartButton(true).ShowRestartButton(true);
    Seconds(0.3f);
    ButtonsBar& buttons = *hud->View()->buttonsBar;
    buttons.btnRestart->OnClick();
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(hud->IsListeningToRestart()) << "the restart hides the button and stops listening";
    buttons.btnRestart->OnClick();
    EXPECT_EQ(restarts, 1);
}

TEST_F(InGameControllerTest, TheRestartButtonIsReachedByATapAtItsCentre) {
    hud->ShowRestartButton(true);
    Seconds(0.3f);
    auto* widget = hud->View()->buttonsBar->btnRestart->GetGameObject().GetComponent<Engine::UIWidget>();
    const Engine::Rect box = widget->LocalRect();
    // The button's centre is taken to world space here and to root space next, the space Pixel
    // expects.
    const Engine::Vector3 centre = widget->GetTransform().TransformPoint({box.Center().x, box.Center().y, 0.0f});
    const Engine::Vector3 inRoot = uiRoot->GetTransform().InverseTransformPoint(centre);
    script->Tap(script->NextFrame(), Pixel({inRoot.x, inRoot.y}));
    // The tap arrives with the coming frame, so the click can't be seen before frames have run.
    Frames(2);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(states->GameState(), GameStates::Start);
}

TEST_F(InGameControllerTest, AControllerWithoutItsViewAnswersNeutrally) {
    menu->DestroyController<InGameController>();
    EXPECT_EQ(hud->View(), nullptr);
    EXPECT_EQ(hud->Cash(), 0.0f);
    // Every call in the chain has to return the controller even with no view to act on, or the
    // next one would have nothing to be called on.
    hud->SetCashValue(5).ShowCashBar(true).ShowProgressBar(true).ShowRestartButton(true).SetProgress(0.5f);
    EXPECT_EQ(hud->GetCashBarPosition().x, 0.0f);
}

} // namespace
