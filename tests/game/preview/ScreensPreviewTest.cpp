/*
 * Plays the game's screens in a preview world and checks how far the tour gets, whether labels fit
 * the screen, whether buttons take a tap, and what a claim or restart leaves in the save. A test
 * advances the world until the tour has reached a screen, fetches that screen's controller and
 * hands its view to the Expect helpers. The helpers measure only the present moment, so the screen
 * must be up before they are called. The tour taps by itself, except in the test that turns this
 * off and taps through the input script.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UICamera.h"
#include "engine/ui/UIModule.h"
#include "game/ui/Debriefing/DebriefingController.h"
#include "game/ui/GameOver/GameOverController.h"
#include "game/ui/InGame/InGameController.h"
#include "game/ui/Lobby/LobbyController.h"
#include "game/ui/PopupNotify/PopupNotifyController.h"
#include "game/ui/Transition/TransitionController.h"
#include "tests/game/preview/PreviewWorld.h"
#include "tests/game/preview/ScreenLayout.h"

using namespace Velqor;
using namespace Velqor::Testing;
using GameStates = StateManager::GameStates;

namespace {

struct Size {
    int width;
    int height;
};
// Two portrait shapes and not just two scales: 414 / 896 is about 0.46 and 1080 / 1920 about 0.56,
// so labels anchored to different edges move relative to each other.
constexpr Size kSizes[] = {{414, 896}, {1080, 1920}};

std::string SizeText(Size aSize) { return std::to_string(aSize.width) + "x" + std::to_string(aSize.height); }

// Every visible label of the view inside the safe rectangle.
void ExpectLabelsSafe(PreviewWorld& aPreview, const Engine::GameObject& aView, const std::string& aWhere) {
    const Engine::Rect safe = SafeRect(aPreview.world);
    std::vector<LabelBox> labels = VisibleLabels(aPreview.world, aView);
    // The loop below passes on an empty list, so a view showing no text has to fail here.
    EXPECT_FALSE(labels.empty()) << aWhere << ": nothing readable on " << aView.Name();
    for (const LabelBox& label : labels)
        EXPECT_TRUE(Inside(label.pixels, safe))
            << aWhere << ": " << label.name << " at " << label.pixels.x << "," << label.pixels.y << " size "
            << label.pixels.width << "x" << label.pixels.height << " leaves the safe area";
}

// Takes each pair once: with three labels it compares 0-1, 0-2 and 1-2, never a label with itself.
// A view with no label or just one passes, so callers run ExpectLabelsSafe on the same view first.
void ExpectNoOverlap(PreviewWorld& aPreview, const Engine::GameObject& aView, const std::string& aWhere) {
    std::vector<LabelBox> labels = VisibleLabels(aPreview.world, aView);
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(Overlap(labels[i].pixels, labels[j].pixels))
                << aWhere << ": " << labels[i].name << " overlaps " << labels[j].name;
}

// Asks the event camera what lies at the centre of each visible button and accepts only the
// button's own object, so another widget lying over the centre fails the check. A view without
// visible buttons passes. The ASSERT lines leave this helper only; the calling test carries on.
void ExpectButtonsReachable(PreviewWorld& aPreview, const Engine::GameObject& aView, const std::string& aWhere) {
    Engine::UICamera* camera = aPreview.world.GetModule<Engine::UIModule>()->EventCamera();
    ASSERT_NE(camera, nullptr);
    for (UIButtonTrigger* button : VisibleButtons(aView)) {
        auto* widget = button->GetGameObject().GetComponent<Engine::UIWidget>();
        ASSERT_NE(widget, nullptr) << button->GetGameObject().Name();
        Engine::GameObject* hit = camera->HitTest(CentrePixel(*widget));
        EXPECT_EQ(hit, &button->GetGameObject())
            << aWhere << ": a tap at the centre of " << button->GetGameObject().Name() << " reaches "
            << (hit ? hit->Name() : std::string("nothing"));
    }
}

TEST(ScreensPreviewTest, TheTourWalksEveryScreenOnItsOwnTaps) {
    PreviewWorld preview;
    ASSERT_TRUE(preview.RunUntil([&] { return preview.tour->IsFinished(); }, 3000));
    // Lobby and race come up twice: the first race ends in debriefing and claim, the second in
    // crash and game over. A wait for the second lobby therefore has to give a count, as the
    // scripted test does with Reached("lobby", 2).
    EXPECT_EQ(preview.tour->Reached(),
              (std::vector<std::string>{"cover", "lobby", "race", "debriefing", "claim", "lobby", "race", "crash", "gameover",
                                        "lobby", "done"}));
}

TEST(ScreensPreviewTest, EveryScreenKeepsItsTextInTheSafeAreaAndItsButtonsReachable) {
    for (Size size : kSizes) {
        // A new world for each size starts the tour again from the cover, so every screen is laid
        // out at that size from the beginning.
        PreviewWorld preview(size.width, size.height);
        const std::string where = SizeText(size);
        // The cover while the first level loads.
        preview.Frames(2);
        std::shared_ptr<TransitionController> transition = preview.Controller<TransitionController>();
        ASSERT_NE(transition, nullptr);
        ExpectLabelsSafe(preview, transition->View()->GetGameObject(), where + " cover");

        ASSERT_TRUE(preview.RunUntil([&] { return preview.Reached("lobby"); }));
        // Labels are measured ten frames after the lobby is reached, not in the frame of arrival.
        preview.Frames(10);
        std::shared_ptr<LobbyController> lobby = preview.Controller<LobbyController>();
        ExpectLabelsSafe(preview, lobby->View()->GetGameObject(), where + " lobby");
        ExpectNoOverlap(preview, lobby->View()->GetGameObject(), where + " lobby");

        ASSERT_TRUE(preview.RunUntil([&] { return preview.Reached("race"); }));
        preview.Frames(60);  // the popup at rest
        std::shared_ptr<PopupNotifyController> popup = preview.Controller<PopupNotifyController>();
        ExpectLabelsSafe(preview, popup->View()->GetGameObject(), where + " popup");
        std::shared_ptr<InGameController> hud = preview.Controller<InGameController>();
        ASSERT_TRUE(hud && hud->View());
        ExpectLabelsSafe(preview, hud->View()->GetGameObject(), where + " HUD");
        ExpectNoOverlap(preview, hud->View()->GetGameObject(), where + " HUD");
        ExpectButtonsReachable(preview, hud->View()->GetGameObject(), where + " HUD");

        ASSERT_TRUE(preview.RunUntil([&] { return preview.Reached("debriefing"); }));
        std::shared_ptr<DebriefingController> debriefing = preview.Controller<DebriefingController>();
        ExpectLabelsSafe(preview, debriefing->View()->GetGameObject(), where + " debriefing");
        ExpectButtonsReachable(preview, debriefing->View()->GetGameObject(), where + " debriefing");

        // This wait spans the claim, the second lobby and the second race up to its crash, so it
        // passes a limit of its own.
        ASSERT_TRUE(preview.RunUntil([&] { return preview.Reached("gameover"); }, 2400));
        std::shared_ptr<GameOverController> gameOver = preview.Controller<GameOverController>();
        ExpectLabelsSafe(preview, gameOver->View()->GetGameObject(), where + " game over");
        ExpectButtonsReachable(preview, gameOver->View()->GetGameObject(), where + " game over");
    }
}

TEST(ScreensPreviewTest, ScriptedTapsOnTheLobbyTheClaimAndTheRestartReachEachNextScreen) {
    PreviewWorld preview(414, 896, true);
    // Puts the tap on the next frame the script plays. Nothing happens until the following
    // RunUntil or Frames advances the world.
    auto tap = [&](Engine::Vector2 aPixel) { preview.script->Tap(preview.script->NextFrame(), aPixel); };
    ASSERT_TRUE(preview.RunUntil([&] { return preview.Reached("lobby"); }));
    // With the third constructor argument true the tour must not tap by itself; 120 idle frames
    // show that it stays in the lobby.
    preview.Frames(120);
    EXPECT_FALSE(preview.Reached("race"));  // the tour waits for the script's tap
    // 207 is half of the 414 pixel width, so the tap lands on the vertical centre line.
    tap({207.0f, 700.0f});
    ASSERT_TRUE(preview.RunUntil([&] { return preview.Reached("race"); }, 10));
    EXPECT_EQ(StateManager::Instance()->GameState(), GameStates::Run);

    ASSERT_TRUE(preview.RunUntil([&] { return preview.Reached("debriefing"); }));
    std::shared_ptr<DebriefingController> debriefing = preview.Controller<DebriefingController>();
    ASSERT_TRUE(debriefing && debriefing->View() && debriefing->View()->btnClaim);
    // Read before the tap, because the claim itself adds the 250 coins that are compared below.
    const int coinsBefore = SaveBoxLoader::Load().coins;
    tap(CentrePixel(*debriefing->View()->btnClaim->GetGameObject().GetComponent<Engine::UIWidget>()));
    // The lobby was already reached once at the start, so without the count of 2 this would hold
    // at once and the save would be read too early.
    ASSERT_TRUE(preview.RunUntil([&] { return preview.Reached("lobby", 2); }));
    EXPECT_EQ(SaveBoxLoader::Load().coins, coinsBefore + 250);
    EXPECT_EQ(SaveBoxLoader::Load().displayLevelIndex, 2);

    preview.Frames(60);
    tap({207.0f, 700.0f});
    // The script taps nothing during this second race; it ends in game over without input.
    ASSERT_TRUE(preview.RunUntil([&] { return preview.Reached("gameover"); }));
    std::shared_ptr<GameOverController> gameOver = preview.Controller<GameOverController>();
    ASSERT_TRUE(gameOver && gameOver->View() && gameOver->View()->btnRestart);
    tap(CentrePixel(*gameOver->View()->btnRestart->GetGameObject().GetComponent<Engine::UIWidget>()));
    ASSERT_TRUE(preview.RunUntil([&] { return preview.tour->IsFinished(); }));
    EXPECT_EQ(SaveBoxLoader::Load().displayLevelIndex, 2);  // a restart plays the same level
}

TEST(ScreensPreviewTest, ASavedLevelOutOfRangeStillPlaysALevel) {
    for (int saved : {-3, 1, 99}) {
        // Each pass writes its own index into the progress through the callback. EXPECT instead of
        // ASSERT lets the remaining indices run after one has failed.
        PreviewWorld preview(414, 896, false, [saved](SaveBox& aProgress) { aProgress.levelIndex = saved; });
        EXPECT_TRUE(preview.RunUntil([&] { return preview.Reached("lobby"); })) << "saved index " << saved;
    }
}

} // namespace
