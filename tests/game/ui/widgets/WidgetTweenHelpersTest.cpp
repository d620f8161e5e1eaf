/*
 * Checks the helper classes that start alpha, position and scale tweens on widgets, sprites,
 * labels and button triggers. One template puts each helper through the same sequence of calls and
 * reads the results from the widget and its transform. The other tests use the plain widget helper
 * to pin down shared behaviour: start values, delays, completion, overlapping tweens and destroyed
 * targets. Values are often read before the first frame, to tell what a call writes itself from
 * what its tween writes later.
 */
#include <gtest/gtest.h>

#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "game/ui/widgets/UIButtonTrigger.h"
#include "game/ui/widgets/UIButtonTriggerExtension.h"
#include "game/ui/widgets/UILabelExtension.h"
#include "game/ui/widgets/UISpriteExtension.h"
#include "game/ui/widgets/UIWidgetExtension.h"
#include "tests/game/ui/widgets/TweenWorld.h"

namespace Velqor {
namespace {

using Engine::TweenHandle;
using Engine::Vector3;

class WidgetTweenHelpersTest : public ::testing::Test {
protected:
    // The world owns the object, so the reference holds only until the widget is destroyed.
    Engine::UIWidget& MakeWidget() { return *frame.world.CreateGameObject("Widget").AddComponent<Engine::UIWidget>(); }

    TweenWorld frame;
};

// Every helper class's six operations on its own target type: the two-value forms show the start at
// once, the one-value forms start from the current value, all end on their goals.
template <class Extension, class Target>
void CheckSixOperations(TweenWorld& aFrame, Target& aTarget, Engine::UIWidget& aWidget) {
    // Results are read through the widget because the target may be a trigger, which is not one
    // itself. Both must sit on the same game object.
    Engine::Transform& t = aWidget.GetTransform();
    Extension::DoAlpha(aTarget, 0.2f, 0.6f, 0.5f);
    Extension::DoPosition(aTarget, Vector3(0, 60, 0), Vector3(0, 0, 0), 0.5f);
    Extension::DoScale(aTarget, Vector3(2, 2, 2), Vector3(1, 2, 3), 0.5f);
    EXPECT_FLOAT_EQ(aWidget.Alpha(), 0.2f);
    EXPECT_EQ(t.LocalPosition(), Vector3(0, 60, 0));
    EXPECT_EQ(t.LocalScale(), Vector3(2, 2, 2));
    // Two steps of 0.25 s make up the full duration of 0.5 s, so the goals must be met.
    aFrame.Run(0.25, 2);
    EXPECT_FLOAT_EQ(aWidget.Alpha(), 0.6f);
    EXPECT_EQ(t.LocalPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(t.LocalScale(), Vector3(1, 2, 3));  // non-uniform: straight to the transform

    // With two numbers the call takes goal and duration: to alpha 1 in 0.5 s. With three, as
    // above, the start value comes first.
    Extension::DoAlpha(aTarget, 1.0f, 0.5f);
    Extension::DoPosition(aTarget, Vector3(10, 0, 0), 0.5f);
    Extension::DoScale(aTarget, Vector3(1, 1, 1), 0.5f);
    EXPECT_FLOAT_EQ(aWidget.Alpha(), 0.6f) << "the one-value forms write nothing at once";
    aFrame.Run(0.25);
    // Out-quad is 1 - (1 - t)^2, so half time covers 0.75 of the way: 0.6 + 0.4 * 0.75 = 0.9.
    EXPECT_NEAR(aWidget.Alpha(), 0.6f + 0.4f * 0.75f, 1e-5f);  // the default ease, out-quad
    EXPECT_NEAR(t.LocalPosition().x, 10.0f * 0.75f, 1e-4f);
    // Read on z, which goes from 3 to 1 and stands at 1.5 here. The x scale is already 1 and would
    // prove nothing.
    EXPECT_NEAR(t.LocalScale().z, 3.0f - 2.0f * 0.75f, 1e-4f);
    aFrame.Run(0.25);
    EXPECT_FLOAT_EQ(aWidget.Alpha(), 1.0f);
    EXPECT_EQ(t.LocalPosition(), Vector3(10, 0, 0));
    EXPECT_EQ(t.LocalScale(), Vector3(1, 1, 1));
}

TEST_F(WidgetTweenHelpersTest, EachHelperClassTweensAlphaPositionAndScale) {
    {
        // The checks sit in a shared template and fail on the same lines for every helper; the
        // trace tells which one was running.
        SCOPED_TRACE("UIWidgetExtension");
        Engine::UIWidget& widget = MakeWidget();
        CheckSixOperations<UIWidgetExtension>(frame, widget, widget);
    }
    {
        SCOPED_TRACE("UISpriteExtension");
        auto& sprite = *frame.world.CreateGameObject("Sprite").AddComponent<Engine::UISprite>();
        CheckSixOperations<UISpriteExtension>(frame, sprite, sprite);
    }
    {
        SCOPED_TRACE("UILabelExtension");
        auto& label = *frame.world.CreateGameObject("Label").AddComponent<Engine::UILabel>();
        CheckSixOperations<UILabelExtension>(frame, label, label);
    }
    {
        SCOPED_TRACE("UIButtonTriggerExtension");
        Engine::GameObject& object = frame.world.CreateGameObject("Button");
        auto& widget = *object.AddComponent<Engine::UIWidget>();
        auto& trigger = *object.AddComponent<UIButtonTrigger>();
        // The only pair where target and widget differ: the tweens start on the trigger and must
        // show on the widget beside it.
        CheckSixOperations<UIButtonTriggerExtension>(frame, trigger, widget);
    }
}

TEST_F(WidgetTweenHelpersTest, FadeFromOneOnAHiddenWidgetShowsItAtOnce) {
    Engine::UIWidget& widget = MakeWidget();
    widget.SetAlpha(0.0f);
    bool completed = false;
    UIWidgetExtension::DoAlpha(widget, 1.0f, 0.0f, 0.5f).OnComplete([&] { completed = true; });
    // The start value is written by the call, so the hidden widget is visible before a frame runs.
    EXPECT_FLOAT_EQ(widget.Alpha(), 1.0f);
    frame.Run(0.25);
    // Three quarters of the way from 1 to 0 leaves 0.25.
    EXPECT_NEAR(widget.Alpha(), 0.25f, 1e-5f);
    EXPECT_FALSE(completed);
    frame.Run(0.25);
    EXPECT_FLOAT_EQ(widget.Alpha(), 0.0f);
    EXPECT_TRUE(completed);
}

TEST_F(WidgetTweenHelpersTest, FadeToTheCurrentAlphaStillTakesItsDuration) {
    Engine::UIWidget& widget = MakeWidget();
    widget.SetAlpha(0.0f);
    int frames = 0;
    bool completed = false;
    // Start and goal are both 0, yet the tween must not finish early, because a caller may use its
    // completion as a timer.
    UIWidgetExtension::DoAlpha(widget, 0.0f, 0.5f).OnComplete([&] { completed = true; });
    // The cap ends the loop if the completion never comes.
    while (!completed && frames < 100) {
        frame.Run(0.125);
        ++frames;
        EXPECT_FLOAT_EQ(widget.Alpha(), 0.0f);
    }
    // Four steps of 0.125 s are exactly the 0.5 s asked for.
    EXPECT_EQ(frames, 4);
}

TEST_F(WidgetTweenHelpersTest, StartValueShowsWhileTheTweenWaitsOnADelay) {
    Engine::UIWidget& widget = MakeWidget();
    widget.SetAlpha(0.5f);
    // The delay is set on the handle after the call has already written the start value, so it
    // holds back the movement but not that first write.
    UIWidgetExtension::DoPosition(widget, Vector3(0, 60, 0), Vector3(0, 0, 0), 0.25f).SetDelay(0.5f);
    UIWidgetExtension::DoAlpha(widget, 0.0f, 1.0f, 0.25f).SetDelay(0.5f);
    // Each pass checks before it steps, at 0, 0.125, 0.25 and 0.375 s, so every check falls inside
    // the 0.5 s delay.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(widget.GetTransform().LocalPosition(), Vector3(0, 60, 0));
        EXPECT_FLOAT_EQ(widget.Alpha(), 0.0f);
        frame.Run(0.125);
    }
    // The delay is used up by now, and this step covers the whole 0.25 s of both tweens.
    frame.Run(0.25);
    EXPECT_EQ(widget.GetTransform().LocalPosition(), Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(widget.Alpha(), 1.0f);
}

TEST_F(WidgetTweenHelpersTest, AStartedOperationStopsNoRunningTweenOfTheTarget) {
    Engine::UIWidget& widget = MakeWidget();
    TweenHandle fade = UIWidgetExtension::DoAlpha(widget, 1.0f, 0.0f, 1.0f);
    TweenHandle move = UIWidgetExtension::DoPosition(widget, Vector3(5, 0, 0), 1.0f);
    frame.Run(0.25);
    // Fades the same alpha as the first tween, which goes on running. A caller who wants to
    // replace a tween has to stop the old one. The resulting alpha is not checked, as two tweens
    // now write it.
    TweenHandle secondFade = UIWidgetExtension::DoAlpha(widget, 1.0f, 1.0f);
    TweenHandle secondMove = UIWidgetExtension::DoPosition(widget, Vector3(0, 0, 0), Vector3(0, 5, 0), 1.0f);
    EXPECT_TRUE(fade.IsActive());
    EXPECT_TRUE(move.IsActive());
    // The first pair is now at 0.5 s and the second at 0.25 s of 1 s each, so none of them could
    // have ended by itself.
    frame.Run(0.25);
    EXPECT_TRUE(fade.IsActive());
    EXPECT_TRUE(move.IsActive());
    EXPECT_TRUE(secondFade.IsActive());
    EXPECT_TRUE(secondMove.IsActive());
}

TEST_F(WidgetTweenHelpersTest, ATweenOfADestroyedWidgetEndsWithIt) {
    WarningLog log;
    Engine::UIWidget& widget = MakeWidget();
    TweenHandle fade = UIWidgetExtension::DoAlpha(widget, 0.0f, 1.0f);
    TweenHandle move = UIWidgetExtension::DoPosition(widget, Vector3(0, 5, 0), 1.0f);
    frame.Run(0.25);
    frame.world.Destroy(&widget.GetGameObject());
    // Only 0.75 s of the 1 s have passed after this, so the tweens are inactive because the widget
    // is gone, not because they finished.
    frame.Run(0.25, 2);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(move.IsActive());
    // One warning for each of the two tweens that lost their target.
    EXPECT_EQ(log.warnings.size(), 2u);
}

} // namespace
} // namespace Velqor
