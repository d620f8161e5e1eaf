/*
 * Checks the on-screen stick from the finger's press to its lift: it jumps under the finger, turns
 * the drag into a direction and a force, and glides back to rest afterwards. A completed lift
 * raises EventRelease and also runs the callback stored with OnRelease, once. Cancelling,
 * disabling, or a press made while disabled must trigger neither. Input is scripted for coming
 * frames, so nothing happens until the test runs those frames.
 */
#include <gtest/gtest.h>

#include "engine/input/InputEvent.h"
#include "framework/inject/ZelInject.h"
#include "framework/inject/ZelInjectContainer.h"
#include "game/ui/TouchStick/TouchStickController.h"
#include "tests/game/ui/ScreenTestWorld.h"

using namespace Velqor;

namespace {

class TouchStickTest : public Testing::ScreenTestWorld {
protected:
    TouchStickTest() {
        stick = menu->Create<TouchStickController>();
        // The two counters listen to the view's repeating events, while the tests count the
        // one-shot OnRelease callback separately in starts.
        stick->View()->EventRelease.Add([this] { ++releases; });
        stick->View()->EventTouch.Add([this] { ++touches; });
        Frames(1);  // the stick sets itself up and learns the screen size
    }
    TouchStickView& View() { return *stick->View(); }
    Engine::Vector3 Knob() { return View().sprStick->GetTransform().LocalPosition(); }
    Engine::Vector3 Place() { return View().GetTransform().LocalPosition(); }
    // A finger down at aFrom and moved to aTo (UI units), still held.
    void PressAndMove(Engine::Vector2 aFrom, Engine::Vector2 aTo) {
        // Press and move fall on consecutive frames, so the stick has its origin before the finger
        // moves. The frame number is read once so that both count from the same frame, and two
        // frames play them.
        const std::int64_t frame = script->NextFrame();
        script->Press(frame, Pixel(aFrom));
        script->Move(frame + 1, Pixel(aTo));
        Frames(2);
    }

    std::shared_ptr<TouchStickController> stick;
    int releases = 0;
    int touches = 0;
};

TEST_F(TouchStickTest, RestsCentredAFifthOfTheScreenAboveTheBottom) {
    Seconds(0.3f);
    EXPECT_NEAR(Place().x, 0.0f, 1e-3f);
    // The root's origin is at its centre, so the bottom edge is at -896 and a fifth of the height
    // is 358.4 above it.
    EXPECT_NEAR(Place().y, 1792.0f * 0.2f - 896.0f, 1e-3f);  // -537.6
}

TEST_F(TouchStickTest, APressPutsTheStickUnderTheFingerAndTheLiftGlidesItBack) {
    script->Press(script->NextFrame(), Pixel({100.0f, 200.0f}));
    Frames(1);
    EXPECT_TRUE(stick->IsTouched());
    // At this screen size a pixel covers two UI units, 828 over 414, so the tolerance is half a
    // pixel.
    EXPECT_NEAR(Place().x, 100.0f, 1.0f);
    EXPECT_NEAR(Place().y, 200.0f, 1.0f);
    script->Release(script->NextFrame(), Pixel({100.0f, 200.0f}));
    Seconds(0.3f);
    EXPECT_FALSE(stick->IsTouched());
    EXPECT_EQ(releases, 1);
    EXPECT_NEAR(Place().y, -537.6f, 0.01f);
}

// The test multiplies units by the view's radius, so 0.5 drags half a radius. Direction keeps the
// sign and is not normalised, while force is its size: -0.25 gives -0.25 and 0.25. Beyond the
// radius both are capped, so 2.0 gives 1 and 1.
struct DragCase {
    float units;  // drag along x, in UI units
    float direction;
    float force;
};

// The parameter interface adds GetParam without bringing in a second test base class, so the
// fixture's set-up is reused as it is.
class TouchStickDragTest : public TouchStickTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(TouchStickDragTest, DirectionAndForceFollowTheDragUpToTheRadius) {
    const DragCase c = GetParam();
    const float radius = View().radius;
    PressAndMove({0.0f, 0.0f}, {c.units * radius, 0.0f});
    EXPECT_NEAR(stick->Direction().x, c.direction, 0.02f);
    EXPECT_NEAR(stick->Direction().y, 0.0f, 1e-3f);
    EXPECT_NEAR(stick->Force(), c.force, 0.02f);
    EXPECT_NEAR(Knob().x, c.direction * radius, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Drags, TouchStickDragTest,
                         ::testing::Values(DragCase{2.0f, 1.0f, 1.0f}, DragCase{0.5f, 0.5f, 0.5f},
                                           DragCase{-0.25f, -0.25f, 0.25f}));

TEST_F(TouchStickTest, ASecondFingerNeitherMovesNorReleasesTheStick) {
    // The last argument tells the fingers apart. Finger 1 owns the stick until it lifts, so the
    // press and lift of finger 2 change neither its place nor the counters.
    script->Press(script->NextFrame(), Pixel({0.0f, 0.0f}), 1);
    Frames(1);
    script->Press(script->NextFrame(), Pixel({-300.0f, 600.0f}), 2);
    Frames(1);
    EXPECT_NEAR(Place().x, 0.0f, 1.0f) << "the second finger does not take the stick";
    script->Release(script->NextFrame(), Pixel({-300.0f, 600.0f}), 2);
    Frames(1);
    EXPECT_TRUE(stick->IsTouched());
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(touches, 1);
}

TEST_F(TouchStickTest, APressWhileDisabledGivesItsLaterLiftNoStartSignal) {
    int starts = 0;
    stick->SetEnable(false);
    script->Press(script->NextFrame(), Pixel({0.0f, 0.0f}));
    Frames(1);
    // The callback is stored between the press and its lift. The lift belongs to a press the stick
    // never took, so it must not use up the callback, which has to remain for the next full tap.
    stick->SetEnable(true).OnRelease([&] { ++starts; });
    script->Release(script->NextFrame(), Pixel({0.0f, 0.0f}));
    Frames(1);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(releases, 0);
    // The next real tap starts, once.
    script->Tap(script->NextFrame(), Pixel({0.0f, 0.0f}));
    Frames(2);
    script->Tap(script->NextFrame(), Pixel({0.0f, 0.0f}));
    Frames(2);
    EXPECT_EQ(starts, 1);
    // Both taps raise the event, but the stored callback ran on the first one and was dropped.
    EXPECT_EQ(releases, 2);
}

TEST_F(TouchStickTest, ACancelledTouchEndsTheTouchWithoutALift) {
    int starts = 0;
    stick->OnRelease([&] { ++starts; });
    script->Press(script->NextFrame(), Pixel({0.0f, 0.0f}));
    Frames(1);
    // A cancel is not a lift: the touch ends, but no release is reported and the stored callback
    // does not run.
    script->Add(script->NextFrame(), Engine::InputEvent::CancelAll());
    Frames(1);
    EXPECT_FALSE(stick->IsTouched());
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(releases, 0);
}

TEST_F(TouchStickTest, DisablingWhileTouchedResetsWithoutARelease) {
    int starts = 0;
    stick->OnRelease([&] { ++starts; });
    PressAndMove({0.0f, 0.0f}, {60.0f, 0.0f});
    ASSERT_GT(stick->Force(), 0.0f);
    stick->SetEnable(false);
    // No frame runs between disabling and these checks, so the reset has to take effect inside
    // SetEnable.
    EXPECT_FALSE(stick->IsTouched());
    EXPECT_EQ(stick->Force(), 0.0f) << "a reset centres the knob";
    Frames(5);
    EXPECT_NEAR(Knob().x, 0.0f, 1e-3f) << "no ease back from a stale distance";
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(starts, 0);
}

TEST_F(TouchStickTest, AResizeWhileTouchedKeepsTheStickAndIdleGlidesToTheNewRest) {
    script->Press(script->NextFrame(), Pixel({50.0f, 50.0f}));
    Frames(1);
    world.SetScreenSize(1080, 1920);
    Frames(20);
    EXPECT_NEAR(Place().x, 50.0f, 1.0f);
    // The position is given directly in pixels, the centre of the new screen. The resize changes
    // the UI width but leaves its height at 1792, so the rest is again at -537.6.
    script->Release(script->NextFrame(), {540.0f, 960.0f});
    Seconds(0.4f);
    EXPECT_NEAR(Place().y, resize->Height() * 0.2f - resize->Height() / 2.0f, 0.01f);
}

TEST_F(TouchStickTest, AZeroRadiusSteersNowhere) {
    View().radius = 0.0f;
    PressAndMove({0.0f, 0.0f}, {60.0f, 0.0f});
    // The exact comparisons also rule out NaN, which a division by the zero radius could produce.
    EXPECT_EQ(stick->Direction().x, 0.0f);
    EXPECT_EQ(stick->Force(), 0.0f);
    EXPECT_EQ(Knob().x, 0.0f);
}

TEST_F(TouchStickTest, ControllerWithoutAViewAnswersNeutrally) {
    // The fixture's pointer keeps the controller usable after its view is gone, so the getters
    // must give neutral values and the chained setters must do nothing harmful.
    menu->DestroyController<TouchStickController>();
    EXPECT_EQ(stick->View(), nullptr);
    EXPECT_EQ(stick->Force(), 0.0f);
    EXPECT_FALSE(stick->IsTouched());
    stick->SetEnable(true).SetVisible(true).Reset();
}

TEST_F(TouchStickTest, AMissingUiRootIsReportedNotThrown) {
    // A container that knows nothing: the scene had no UI root (nor resize handler) to register.
    Zelkit::Inject::ZelInject::SetInjector(std::make_shared<Zelkit::Inject::ZelInjectContainer>());
    // Declared outside the macro, whose block would otherwise end its lifetime before the checks.
    // The fixture's own stick was created before the injector was replaced.
    std::shared_ptr<TouchStickController> orphan;
    EXPECT_NO_THROW(orphan = menu->Create<TouchStickController>());
    ASSERT_NE(orphan->View(), nullptr) << "the view is still made, parentless";
    EXPECT_NO_THROW(Frames(1));
    script->Tap(script->NextFrame(), {207.0f, 448.0f});
    EXPECT_NO_THROW(Frames(2));
    EXPECT_FALSE(orphan->IsTouched()) << "without the screen's size in UI units it ignores touches";
}

} // namespace
