/*
 * Checks the health bars that HealthBarController hands out by index. RequestBar gives a free bar
 * or makes another one, the update calls set its value and place, and ReleaseBar returns it for
 * reuse. A bar placed in the world shows only when it is near the camera and ahead of it. The fill
 * follows the value, a second fill lags behind it, and a low player bar blinks. The layer starts
 * hidden and bars can be requested before it is shown, but they animate only while it is up.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "game/ui/HealthBar/HealthBarController.h"
#include "tests/game/ui/ScreenTestWorld.h"

using namespace Velqor;

namespace {

class HealthBarTest : public Testing::ScreenTestWorld {
protected:
    HealthBarTest() {
        Engine::GameObject& cameraObject = world.CreateGameObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        camera = cameraObject.AddComponent<Engine::Camera>();
        bars = menu->Create<HealthBarController>();
        Frames(1);
    }
    HealthBarView& View() { return *bars->View(); }
    HealthBarItem& Bar(int aIndex) { return *View().Bar(aIndex); }

    Engine::Camera* camera = nullptr;
    std::shared_ptr<HealthBarController> bars;
};

TEST_F(HealthBarTest, BarsRequestedWhileTheLayerIsHiddenAreEachTheirOwn) {
    ASSERT_FALSE(View().GetGameObject().ActiveSelf());
    // A bar counts as taken from the request on, whether or not it is visible. If visibility
    // decided, this hidden layer would hand out index 0 three times.
    EXPECT_EQ(bars->RequestBar(HealthBarKind::Enemy, "Rex"), 0);
    EXPECT_EQ(bars->RequestBar(HealthBarKind::Enemy, "Mila"), 1);
    EXPECT_EQ(bars->RequestBar(HealthBarKind::Enemy, "Juno"), 2);
    EXPECT_EQ(Bar(1).nameText->Text(), "Mila");
    EXPECT_EQ(Bar(1).fill->SpriteName(), "HealthFillEnemy");
}

TEST_F(HealthBarTest, AReleasedBarIsHandedOutAgain) {
    for (const char* name : {"A", "B", "C"}) bars->RequestBar(HealthBarKind::Enemy, name);
    bars->ReleaseBar(1);
    EXPECT_EQ(bars->RequestBar(HealthBarKind::Player, "Me"), 1);
    // The reused bar was an enemy's before, so its sprite has to be set again on each request.
    EXPECT_EQ(Bar(1).fill->SpriteName(), "HealthFillPlayer");
    // Only indices 0 to 2 exist here; others are ignored and add no bars.
    bars->ReleaseBar(-1);
    bars->ReleaseBar(7);
    EXPECT_EQ(View().BarCount(), 3);
}

struct PlaceCase {
    const char* what;
    float cameraYaw;        // degrees about y: the camera looks along +z at 0
    Engine::Vector3 point;  // the rider's head
    bool shown;
};

class HealthBarPlaceTest : public HealthBarTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(HealthBarPlaceTest, ABarShowsOnlyNearTheCameraAndAheadOfIt) {
    const PlaceCase c = GetParam();
    // Only the rotation changes, so the cases differ by where the camera looks and where the point
    // lies.
    camera->GetTransform().SetRotation(Engine::Quaternion::Euler(0.0f, c.cameraYaw, 0.0f));
    const int bar = bars->RequestBar(HealthBarKind::Enemy, "Rex");
    bars->UpdateBarWorld(bar, 1.0f, c.point);
    EXPECT_EQ(View().ItemIsActive(bar), c.shown) << c.what;
}

// The distance limit falls between 15 and 25. The turned cases need the camera's own direction,
// since a test on world z alone would get them the wrong way round. At 90 degrees the camera looks
// along +x, so {10, 0, 1} is 10 ahead and 1 to the side.
INSTANTIATE_TEST_SUITE_P(
    Places, HealthBarPlaceTest,
    ::testing::Values(PlaceCase{"15 ahead", 0.0f, {0, 0, 15}, true}, PlaceCase{"25 ahead: too far", 0.0f, {0, 0, 25}, false},
                      PlaceCase{"15 behind", 0.0f, {0, 0, -15}, false},
                      // The camera turned to look along -z: ahead is at smaller z, behind at larger.
                      PlaceCase{"turned, 15 ahead", 180.0f, {0, 0, -15}, true},
                      PlaceCase{"turned, 15 behind", 180.0f, {0, 0, 15}, false},
                      PlaceCase{"turned right, ahead along x", 90.0f, {10, 0, 1}, true}));

TEST_F(HealthBarTest, AFullOpponentBarFillsAndNeverBlinks) {
    bars->Show();
    const int bar = bars->RequestBar(HealthBarKind::Enemy, "Rex");
    bars->UpdateBar(bar, 1.0f, {});
    Seconds(1.0f);
    // A full bar is 168 units wide on top of the fixed offset.
    EXPECT_EQ(Bar(bar).fill->Width(), Bar(bar).offset + 168);
    EXPECT_FALSE(Bar(bar).IsBlinking());
}

TEST_F(HealthBarTest, ALowPlayerBarBlinksThroughItsColours) {
    bars->Show();  // bars animate while the layer is up
    const int bar = bars->RequestBar(HealthBarKind::Player, "Me");
    // Sets the value without the lagging animation, so blinking has to start before any frame
    // runs.
    Bar(bar).SetValueImmediate(0.1f);
    ASSERT_TRUE(Bar(bar).IsBlinking());
    const int before = Bar(bar).BlinkIndex();
    Seconds(0.3f);
    // Comparing with before works only as long as the wait is too short for the colours to come
    // full circle.
    EXPECT_NE(Bar(bar).BlinkIndex(), before);
    EXPECT_EQ(Bar(bar).background->Color(), Bar(bar).blinkColors[static_cast<std::size_t>(Bar(bar).BlinkIndex())]);
}

TEST_F(HealthBarTest, AZeroMaximumShowsAnEmptyBarThatNeverBlinks) {
    bars->Show();
    const int bar = bars->RequestBar(HealthBarKind::Player, "Me");
    Bar(bar).SetMaxValue(0.0f);
    Bar(bar).SetValue(0.5f);
    Seconds(0.5f);
    // With a maximum of 0 there is no ratio to draw, so both fills shrink to the bare offset. This
    // is a player bar, which would blink if it were merely low.
    EXPECT_EQ(Bar(bar).fill->Width(), Bar(bar).offset);
    EXPECT_EQ(Bar(bar).previousFill->Width(), Bar(bar).offset);
    EXPECT_FALSE(Bar(bar).IsBlinking());
}

TEST_F(HealthBarTest, AZeroFillDurationJumpsTheLaggingFill) {
    bars->Show();
    const int bar = bars->RequestBar(HealthBarKind::Enemy, "Rex");
    Bar(bar).fillDuration = 0.0f;
    Bar(bar).SetValue(0.5f);
    Frames(1);
    // Half of 168 is 84, reached in one frame. A duration of zero must not be divided by, and must
    // leave no lag.
    EXPECT_EQ(Bar(bar).previousFill->Width(), Bar(bar).offset + 84);
}

TEST_F(HealthBarTest, TheLayerFadesInAndOut) {
    bars->Show();
    EXPECT_TRUE(View().GetGameObject().ActiveSelf());
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(View().Alpha(), 1.0f);
    bars->Hide();
    Seconds(0.3f);
    // Hiding keeps the object active until the fade has run out, whereas Show activates it at
    // once.
    EXPECT_FALSE(View().GetGameObject().ActiveSelf());
}

TEST_F(HealthBarTest, ReleasingAfterTheViewIsGoneDoesNothing) {
    const int bar = bars->RequestBar(HealthBarKind::Enemy, "Rex");
    menu->DestroyController<HealthBarController>();
    bars->ReleaseBar(bar);
    bars->UpdateBarWorld(bar, 1.0f, {0, 0, 5});
    // -1 means no bar was given. Callers can hold on to it, since ReleaseBar ignores that index.
    EXPECT_EQ(bars->RequestBar(HealthBarKind::Enemy, "Late"), -1);
}

} // namespace
