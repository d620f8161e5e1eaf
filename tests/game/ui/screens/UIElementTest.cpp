/*
 * Puts UIElement views under a UI root on a 414 by 896 screen and checks how anchor settings turn
 * into widget size, position and stored offsets. Further tests check how the view's active flag
 * and alpha relate to its game object and widget, including a view whose creation hook has not run
 * and one with no widget. Sizes are in root units, not pixels: the root is 1792 units high here
 * and its width follows the screen's aspect ratio.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "game/ui/screens/UIElement.h"

using namespace Velqor;

namespace {

class UIElementTest : public ::testing::Test {
protected:
    UIElementTest() {
        // The default member initializers run before this body, so the module and the root already
        // exist when the world becomes current and gets its screen size.
        world.MakeCurrent();
        world.SetScreenSize(414, 896);
    }
    // A view with a sprite as its root widget, under the UI root.
    UIElement& AddView(int aWidth = 100, int aHeight = 100) {
        Engine::GameObject& object = world.CreateGameObject("View", &rootObject.GetTransform());
        object.AddComponent<Engine::UISprite>()->SetDimensions(aWidth, aHeight);
        return *object.AddComponent<UIElement>();
    }

    // Must stay the first member, because the ones below are created from it in declaration order.
    Engine::World world;
    Engine::UIModule& ui = world.AddModule<Engine::UIModule>();
    Engine::GameObject& rootObject = world.CreateGameObject("UI Root");
    Engine::UIRoot& root = *rootObject.AddComponent<Engine::UIRoot>();
};

TEST_F(UIElementTest, StretchIsTwentyUnitsLargerThanTheRootAndFollowsIt) {
    UIElement& view = AddView();
    view.SetAnchor(&rootObject, -10, 10, 10, -10);
    // The root is 1792 * 414 / 896 = 828 units wide, and 10 more on each side make 848. The height
    // is 1792 + 20 = 1812. No frame is needed: SetAnchor lays the widget out at once.
    EXPECT_EQ(view.Widget()->Width(), 848);
    EXPECT_EQ(view.Widget()->Height(), 1812);
    world.SetScreenSize(1080, 1920);  // 1008 x 1792 units
    // The new screen size is checked after a frame, in which the root and the anchored widget take
    // it over.
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(view.Widget()->Width(), 1028);
    EXPECT_EQ(view.Widget()->Height(), 1812);
}

TEST_F(UIElementTest, StretchOffsetsAreRoundedPerSideInLeftTopRightBottomOrder) {
    UIElement& view = AddView();
    view.SetAnchor(&rootObject, -10.4f, 10.6f, 10.0f, -10.0f);
    const Engine::UIWidget& widget = *view.Widget();
    EXPECT_EQ(widget.Anchor(Engine::UISide::Left).absolute, -10);
    // Rounded to nearest: 10.6 becomes 11, where cutting off the fraction would give 10.
    EXPECT_EQ(widget.Anchor(Engine::UISide::Top).absolute, 11);
    EXPECT_EQ(widget.Anchor(Engine::UISide::Right).absolute, 10);
    EXPECT_EQ(widget.Anchor(Engine::UISide::Bottom).absolute, -10);
    // The stretch form ties the top to the root's upper edge (1) and the bottom to its lower edge
    // (0), so each offset counts from its own edge.
    EXPECT_FLOAT_EQ(widget.Anchor(Engine::UISide::Top).relative, 1.0f);
    EXPECT_FLOAT_EQ(widget.Anchor(Engine::UISide::Bottom).relative, 0.0f);
}

TEST_F(UIElementTest, PositionFormKeepsTheSizeCentredOnThePointAtTheRelativeAnchors) {
    UIElement& view = AddView(200, 80);
    // Pinned to the top-right corner, 150 units in and 100 down.
    view.SetAnchor(&rootObject, {-150, -100}, 1, 1, 1, 1);
    const Engine::UIWidget& widget = *view.Widget();
    EXPECT_EQ(widget.Width(), 200);
    EXPECT_EQ(widget.Height(), 80);
    const Engine::Vector3 position = view.GetTransform().LocalPosition();
    // The position counts from the root's centre. Half of 828 by 1792 units is 414 by 896, which
    // only happens to equal the screen size in pixels.
    EXPECT_FLOAT_EQ(position.x, 414.0f - 150.0f);
    EXPECT_FLOAT_EQ(position.y, 896.0f - 100.0f);
    // The edges lie half the size away from the point: -150 - 200 / 2 = -250 on the left and -100
    // + 80 / 2 = -60 at the top.
    EXPECT_EQ(widget.Anchor(Engine::UISide::Left).absolute, -250);
    EXPECT_EQ(widget.Anchor(Engine::UISide::Top).absolute, -60);
}

TEST_F(UIElementTest, ActiveTracksOnlyWhatWasWrittenThroughIt) {
    UIElement& view = AddView();
    EXPECT_TRUE(view.Active());
    view.SetActive(false);
    EXPECT_FALSE(view.Active());
    EXPECT_FALSE(view.GetGameObject().ActiveSelf());
    view.SetActive(true);
    view.GetGameObject().SetActive(false);  // by other means
    // The view answers with the last value given to its own SetActive, so this is no test of
    // whether the object is really active.
    EXPECT_TRUE(view.Active());
}

TEST_F(UIElementTest, WidgetAndAlphaWorkBeforeTheCreationHook) {
    // An object made inactive before its components come: their creation hooks wait.
    Engine::GameObject& object = world.CreateGameObject("Hidden", &rootObject.GetTransform());
    object.SetActive(false);
    auto* sprite = object.AddComponent<Engine::UISprite>();
    UIElement& view = *object.AddComponent<UIElement>();
    // The widget has to be found on demand here, since the creation hook has had no chance to look
    // it up.
    EXPECT_EQ(view.Widget(), sprite);
    view.SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(view.Alpha(), 0.25f);
    EXPECT_FLOAT_EQ(sprite->Alpha(), 0.25f);
}

TEST_F(UIElementTest, AViewWithoutWidgetReadsZeroAlphaAndIgnoresWrites) {
    Engine::GameObject& object = world.CreateGameObject("Bare", &rootObject.GetTransform());
    UIElement& view = *object.AddComponent<UIElement>();
    EXPECT_EQ(view.Widget(), nullptr);
    // The write is dropped, not remembered: the alpha read next is 0, not 1.
    view.SetAlpha(1.0f);
    EXPECT_FLOAT_EQ(view.Alpha(), 0.0f);
    view.SetAnchor(&rootObject, -10, 10, 10, -10);  // nothing to anchor, nothing breaks
}

} // namespace
