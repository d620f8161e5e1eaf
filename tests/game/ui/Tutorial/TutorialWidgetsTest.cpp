/*
 * Runs the tutorial's cross-hair, drag hint and tap hint from their prefabs and checks where
 * positions, rotation, scale and alpha stand as time passes. The widget tests get their component
 * from one shared helper, which builds the prefab under the UI root of the screen test world. They
 * then step that world by frames or seconds and read the widget's public fields and transforms.
 * The clamp behind the drag hint's speed is checked on its own, without a world step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "game/ui/Tutorial/CrossChair.h"
#include "game/ui/Tutorial/TutorialDragToMove.h"
#include "game/ui/Tutorial/TutorialTapToPlay.h"
#include "tests/game/ui/ScreenTestWorld.h"

using namespace Velqor;

namespace {

class TutorialWidgetsTest : public Testing::ScreenTestWorld {
protected:
    template <class T>
    T* Make(const char* aPath) {
        // A failed load is reported here but does not end the test. The helper returns null, as it
        // does for a missing component, so callers assert on the result before using it.
        std::shared_ptr<Engine::Template> prefab = Engine::Resources::Load(aPath);
        EXPECT_NE(prefab, nullptr) << aPath;
        Engine::GameObject* made = prefab ? Engine::Instantiate(*prefab, &uiRoot->GetTransform(), false) : nullptr;
        return made ? made->GetComponent<T>() : nullptr;
    }
};

TEST_F(TutorialWidgetsTest, AShotJumpsOutAndSpringsBackAlongTheCurve) {
    auto* cross = Make<CrossChair>("UI/Tutorial/CrossHair");
    ASSERT_NE(cross, nullptr);
    Frames(1);
    cross->ShotAnimation();
    const CrossChair::Item& item = cross->items[0];
    // The shot writes the out position itself, so it is there before a frame has run.
    EXPECT_EQ(item.transform->LocalPosition().y, item.outPos.y);
    Frames(8);  // about half of 0.25 s
    const float y = item.transform->LocalPosition().y;
    // The strict bounds only prove the item is on its way. They leave the curve's exact value
    // open.
    EXPECT_LT(y, item.outPos.y);
    EXPECT_GT(y, item.defaultPos.y);
    // These 0.3 s alone outlast the 0.25 s spring, so the item must rest on exactly its default
    // position.
    Seconds(0.3f);
    EXPECT_EQ(item.transform->LocalPosition().y, item.defaultPos.y);
    EXPECT_FALSE(cross->IsAnimating());
}

TEST_F(TutorialWidgetsTest, AZeroSpringTimeRestsAtOnce) {
    auto* cross = Make<CrossChair>("UI/Tutorial/CrossHair");
    ASSERT_NE(cross, nullptr);
    // No elapsed share can be computed from a zero duration, so this case has to end at rest
    // within one frame.
    cross->animationTime = 0.0f;
    cross->ShotAnimation();
    Frames(1);
    EXPECT_EQ(cross->items[0].transform->LocalPosition().y, cross->items[0].defaultPos.y);
    EXPECT_FALSE(cross->IsAnimating());
}

TEST_F(TutorialWidgetsTest, TheDragHandGlidesBetweenItsWaypointsWithinItsSpeed) {
    auto* drag = Make<TutorialDragToMove>("UI/Tutorial/DragHint");
    ASSERT_NE(drag, nullptr);
    bool switched = false;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        // Only the signed x is bounded: a leftward velocity passes at whatever size, in line with
        // Truncate, which clamps from above.
        EXPECT_LE(drag->Velocity().x, drag->maxSpeed + 1e-3f);
        // Latched, because the index may move on again before the 240 frames are over.
        switched = switched || drag->Index() == 0;
    }
    EXPECT_TRUE(switched) << "it reached the right end and turned back";
}

TEST_F(TutorialWidgetsTest, DragWithoutWaypointsOrMassStaysPut) {
    auto* drag = Make<TutorialDragToMove>("UI/Tutorial/DragHint");
    ASSERT_NE(drag, nullptr);
    drag->mass = 0.0f;
    const Engine::Vector3 start = drag->handPivot->LocalPosition();
    Frames(10);
    EXPECT_EQ(drag->handPivot->LocalPosition().x, start.x);
    // The mass is valid again, so the second half tests the empty waypoint list alone.
    drag->mass = 2.0f;
    drag->wayPoints.clear();
    Frames(10);
    EXPECT_EQ(drag->handPivot->LocalPosition().x, start.x);
}

TEST_F(TutorialWidgetsTest, TruncateClampsEachComponentFromAboveOnly) {
    // With a limit of 12, x drops from 20 to 12, while -50 passes although its magnitude is
    // larger.
    const Engine::Vector3 v = TutorialDragToMove::Truncate({20.0f, -50.0f, 5.0f}, 12.0f);
    EXPECT_EQ(v.x, 12.0f);
    EXPECT_EQ(v.y, -50.0f);
    EXPECT_EQ(v.z, 5.0f);
}

TEST_F(TutorialWidgetsTest, TheTapHandTurnsBackWhileTheRingGrowsAndFades) {
    auto* tap = Make<TutorialTapToPlay>("UI/Tutorial/TapHint");
    ASSERT_NE(tap, nullptr);
    Frames(2);
    Seconds(0.3f);  // the forward turn
    const float pressed = tap->handPivot->LocalRotation().EulerAngles().z;
    // The direction of the turn is left open; only its size in degrees counts.
    EXPECT_GT(std::abs(pressed), 10.0f);
    Seconds(0.3f);  // the way back, with the ring
    EXPECT_NEAR(tap->handWave->Alpha(), 0.0f, 0.1f);
    EXPECT_NEAR(tap->handWave->GetTransform().LocalScale().x, tap->toScale.x, 0.1f);
}

TEST_F(TutorialWidgetsTest, TheTapSequenceStopsWithItsComponent) {
    auto* tap = Make<TutorialTapToPlay>("UI/Tutorial/TapHint");
    ASSERT_NE(tap, nullptr);
    Frames(2);
    // From here on the pointer may dangle, so nothing below reads it.
    Engine::Destroy(&tap->GetGameObject());
    Frames(1);
    Seconds(2.0f);  // the task manager would call into the freed component (the sanitizers see it)
    SUCCEED();
}

} // namespace
