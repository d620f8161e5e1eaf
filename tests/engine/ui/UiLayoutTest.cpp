/*
 * Checks that widgets take their size and position from anchors, measured in the units of a root
 * whose height is set and whose width follows the screen's shape. A test sets anchors, which lay
 * the widget out at once, then changes the screen, the root or the target and runs a frame so that
 * the layout step applies the change before the results are read. Further tests cover refused
 * non-finite values, and opacity multiplied down the tree into the draw order.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/World.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "engine/ui/UiDrawOrder.h"
#include "tests/engine/render/LogCapture.h"

using namespace Engine;

namespace {

// A 414 x 896 pixel screen under a root 1792 units tall: 828 by 1792 units.
class UiLayoutTest : public ::testing::Test {
protected:
    UiLayoutTest() {
        world.MakeCurrent();
        world.SetScreenSize(414, 896);
    }

    UIWidget& AddWidget(const char* aName, Transform& aParent) {
        return *world.CreateGameObject(aName, &aParent).AddComponent<UIWidget>();
    }

    // The declaration order is needed: the module and the root are created from the world, so it
    // has to be constructed first.
    World world;
    UIModule& ui = world.AddModule<UIModule>();
    GameObject& rootObject = world.CreateGameObject("UI Root");
    UIRoot& root = *rootObject.AddComponent<UIRoot>();
};

TEST_F(UiLayoutTest, RootIsTheScreenInUnitsOfTheActiveHeight) {
    EXPECT_FLOAT_EQ(root.Width(), 828.0f);
    EXPECT_FLOAT_EQ(root.Height(), 1792.0f);
    EXPECT_EQ(root.LocalRect(), Rect(-414.0f, -896.0f, 828.0f, 1792.0f));

    struct Case {
        int width, height, activeHeight;
        float uiWidth;
    };
    // The width is activeHeight * width / height. For the first case 1792 * 1080 / 2340 is about
    // 827.08 and 828 is expected, the next whole unit up; the others come out whole, 1792 * 1080 /
    // 1920 = 1008 and 2000 * 1080 / 1920 = 1125. No frame runs between setting and reading.
    for (Case c : {Case{1080, 2340, 1792, 828.0f}, Case{1080, 1920, 1792, 1008.0f}, Case{1080, 1920, 2000, 1125.0f}}) {
        world.SetScreenSize(c.width, c.height);
        root.SetActiveHeight(c.activeHeight);
        EXPECT_FLOAT_EQ(root.Width(), c.uiWidth) << c.width << "x" << c.height << " at " << c.activeHeight;
        EXPECT_FLOAT_EQ(root.Height(), static_cast<float>(c.activeHeight));
    }
}

// One pixel is two units here, since 828 / 414 and 1792 / 896 are both 2. Pixels count from the
// bottom-left corner and units from the centre, so pixel (0, 0) maps to 0 * 2 - 414 and 0 * 2 -
// 896.
TEST_F(UiLayoutTest, ScreenPixelsMapToCentredUnits) {
    EXPECT_EQ(root.ScreenToLocal({207.0f, 448.0f}), Vector2(0.0f, 0.0f));
    EXPECT_EQ(root.ScreenToLocal({0.0f, 0.0f}), Vector2(-414.0f, -896.0f));
    EXPECT_EQ(root.LocalToScreen({414.0f, 896.0f}), Vector2(414.0f, 896.0f));
}

TEST_F(UiLayoutTest, ViewStretchedOverTheRootWithMarginsFollowsIt) {
    UIWidget& view = AddWidget("View", rootObject.GetTransform());
    // An offset counts from the target's edge of the same side, so a negative left and a positive
    // right both push outwards: 828 + 10 + 10 = 848 and 1792 + 10 + 10 = 1812.
    view.SetAnchors(&rootObject, -10, -10, 10, 10);  // left, bottom, right, top
    EXPECT_EQ(view.Width(), 848) << "anchoring lays out at once";
    EXPECT_EQ(view.Height(), 1812);
    EXPECT_EQ(view.GetTransform().LocalPosition(), Vector3(0, 0, 0));

    world.SetScreenSize(1080, 1920);  // 1008 by 1792 units
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(view.Width(), 1028);
    EXPECT_EQ(view.Height(), 1812);

    root.SetActiveHeight(2000);  // 1125 by 2000 units
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(view.Width(), 1145);
    EXPECT_EQ(view.Height(), 2020);
    EXPECT_EQ(view.GetTransform().LocalPosition(), Vector3(0, 0, 0));
}

TEST_F(UiLayoutTest, OffsetsRoundToTheNearestInteger) {
    UIWidget& view = AddWidget("View", rootObject.GetTransform());
    // The offsets are rounded before the layout uses them. They become -10, -10, 10 and 11, so the
    // height is 1792 + 10 + 11 = 1813 and the centre moves up by half of the extra unit.
    view.SetAnchors(&rootObject, -10.4f, -10.0f, 10.0f, 10.6f);
    EXPECT_EQ(view.Anchor(UISide::Left).absolute, -10);
    EXPECT_EQ(view.Anchor(UISide::Top).absolute, 11);
    EXPECT_EQ(view.Anchor(UISide::Right).absolute, 10);
    EXPECT_EQ(view.Anchor(UISide::Bottom).absolute, -10);
    EXPECT_EQ(view.Width(), 848);
    EXPECT_EQ(view.Height(), 1813);
    EXPECT_FLOAT_EQ(view.GetTransform().LocalPosition().y, 0.5f);

    // Halves go to the even neighbour, as everywhere in the engine.
    view.SetAnchor(UISide::Left, &rootObject, 0.0f, 2.5f);
    EXPECT_EQ(view.Anchor(UISide::Left).absolute, 2);
    view.SetAnchor(UISide::Left, &rootObject, 0.0f, -3.5f);
    EXPECT_EQ(view.Anchor(UISide::Left).absolute, -4);
}

TEST_F(UiLayoutTest, NonFiniteNumbersAreRefusedOnceAndTheLastGoodValueStays) {
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    UIWidget& view = AddWidget("View", rootObject.GetTransform());
    view.SetAnchors(&rootObject, -10, -10, 10, 10);
    view.SetColor({0.5f, 0.5f, 0.5f, 0.75f});
    view.SetAnchor(UISide::Left, &rootObject, 0.0f, nan);
    // The relative part is bad and the absolute part is fine, yet neither is taken: the offset
    // stays -10 and does not become 4.
    view.SetAnchor(UISide::Left, &rootObject, inf, 4.0f);
    // One bad number refuses the whole call. Had the zeros for the other sides been stored, the
    // width would be 828 + 10 + 0 = 838.
    view.SetAnchors(&rootObject, nan, 0, 0, 0);
    view.SetAlpha(nan);
    view.SetColor({nan, 0.0f, 0.0f, 1.0f});
    view.SetColor({0.0f, inf, 0.0f, 1.0f});
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(view.Anchor(UISide::Left).absolute, -10);
    EXPECT_EQ(view.Anchor(UISide::Left).relative, 0.0f);
    EXPECT_EQ(view.Width(), 848);
    EXPECT_EQ(view.Color(), Color(0.5f, 0.5f, 0.5f, 0.75f));
    auto& sprite = *world.CreateGameObject("Bar", &rootObject.GetTransform()).AddComponent<UISprite>();
    sprite.SetFillAmount(0.25f);
    sprite.SetFillAmount(nan);
    EXPECT_EQ(sprite.FillAmount(), 0.25f);
    // Seven calls are refused above, three for anchors, one for alpha, two for color and one for
    // the fill, but a field reports its first refusal and stays quiet after that.
    EXPECT_EQ(log.Errors().size(), 4u) << "one per field: anchor, alpha, color, fillAmount";
}

TEST_F(UiLayoutTest, AnchorsResolveInTheTargetsSpaceAndOrder) {
    // Registered before its target: the layout step still resolves the target first.
    GameObject& group = world.CreateGameObject("Group", &rootObject.GetTransform());
    group.GetTransform().SetLocalPosition({-30.0f, 0.0f, 0.0f});
    UIWidget& badge = AddWidget("Badge", group.GetTransform());
    UIWidget& bar = AddWidget("Bar", rootObject.GetTransform());

    bar.SetDimensions(200, 100);
    // 40 to 140 above the screen's bottom edge; left and right are free.
    bar.SetAnchor(UISide::Bottom, &rootObject, 0.0f, 40.0f);
    bar.SetAnchor(UISide::Top, &rootObject, 0.0f, 140.0f);
    // A relative value of 1 on a left side means the target's right edge, so the badge sits beside
    // the bar, from 10 to 60 units past it.
    badge.SetAnchor(UISide::Left, &bar.GetGameObject(), 1.0f, 10.0f);
    badge.SetAnchor(UISide::Right, &bar.GetGameObject(), 1.0f, 60.0f);
    badge.SetAnchor(UISide::Bottom, &bar.GetGameObject(), 0.0f, 0.0f);
    badge.SetAnchor(UISide::Top, &bar.GetGameObject(), 1.0f, 0.0f);
    world.Frame(1.0 / 60.0);

    EXPECT_EQ(bar.Height(), 100);
    EXPECT_EQ(bar.Width(), 200) << "free sides keep their places";
    EXPECT_FLOAT_EQ(bar.GetTransform().LocalPosition().y, -896.0f + 40.0f + 50.0f);
    EXPECT_EQ(badge.Width(), 50);
    EXPECT_EQ(badge.Height(), 100);
    // The bar spans -100..100 in the root; in the group's space (30 to the left) its right edge is 130.
    EXPECT_FLOAT_EQ(badge.GetTransform().LocalPosition().x, 130.0f + 10.0f + 25.0f);
    EXPECT_FLOAT_EQ(badge.GetTransform().LocalPosition().y, bar.GetTransform().LocalPosition().y);

    bar.SetWidth(300);
    world.Frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(badge.GetTransform().LocalPosition().x, 180.0f + 10.0f + 25.0f) << "follows the target's new size";
}

TEST_F(UiLayoutTest, TargetWithoutRectangleIsAPoint) {
    GameObject& marker = world.CreateGameObject("Marker", &rootObject.GetTransform());
    marker.GetTransform().SetLocalPosition({100.0f, 200.0f, 0.0f});
    UIWidget& tag = AddWidget("Tag", rootObject.GetTransform());
    // The marker's edges coincide in one point, so the size comes from the offsets alone: 20 + 20
    // wide and 5 + 5 high.
    tag.SetAnchors(&marker, -20, -5, 20, 5);
    EXPECT_EQ(tag.Width(), 40);
    EXPECT_EQ(tag.Height(), 10);
    EXPECT_EQ(tag.GetTransform().LocalPosition(), Vector3(100.0f, 200.0f, 0.0f));
}

TEST_F(UiLayoutTest, DestroyedTargetFreesItsSide) {
    UIWidget& target = AddWidget("Target", rootObject.GetTransform());
    UIWidget& follower = AddWidget("Follower", rootObject.GetTransform());
    follower.SetAnchors(&target.GetGameObject(), 0, 0, 0, 0);
    world.Destroy(&target.GetGameObject());
    // The target goes away at the end of the first frame, so the second is the first whole frame
    // in which the follower is laid out without it.
    world.Frame(1.0 / 60.0);
    world.Frame(1.0 / 60.0);
    EXPECT_FALSE(follower.IsAnchored());
    EXPECT_EQ(follower.Width(), 100) << "keeps the size it last had";
}

TEST_F(UiLayoutTest, HiddenViewFollowsTheRootAndIsLaidOutAgainWhenShown) {
    UIWidget& view = AddWidget("View", rootObject.GetTransform());
    view.SetAnchors(&rootObject, -10, -10, 10, 10);
    view.GetGameObject().SetActive(false);
    world.SetScreenSize(1080, 1920);  // 1008 by 1792 units
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(view.Width(), 1028) << "a hidden view lays itself out from its size when the screen changes";
    EXPECT_EQ(view.Height(), 1812);

    world.SetScreenSize(1080, 2340);  // 828 by 1792 units, within a frame, before its layout step
    // Activation has to lay the widget out before it returns, because no frame runs between this
    // call and the next check.
    view.GetGameObject().SetActive(true);
    EXPECT_EQ(view.Width(), 848) << "read by a show animation in the same call";

    world.Destroy(&view.GetGameObject());
    world.Frame(1.0 / 60.0);
    world.Frame(1.0 / 60.0);  // the layout step forgot the destroyed widget
}

TEST_F(UiLayoutTest, AlphaMultipliesDownTheTreeAndIsKeptAsGiven) {
    GameObject& panelObject = world.CreateGameObject("Panel", &rootObject.GetTransform());
    UIPanel& panel = *panelObject.AddComponent<UIPanel>();
    UIWidget& view = AddWidget("View", panelObject.GetTransform());
    GameObject& plain = world.CreateGameObject("Plain", &view.GetTransform());  // no widget: passes it on
    UISprite& dot = *world.CreateGameObject("Dot", &plain.GetTransform()).AddComponent<UISprite>();

    panel.SetAlpha(0.5f);
    view.SetAlpha(0.5f);
    dot.SetAlpha(1.1f);
    EXPECT_FLOAT_EQ(dot.Alpha(), 1.1f) << "stored as given, above 1 too";
    // The panel's 0.5, the view's 0.5 and the dot's own 1.1 multiply to 0.275; the plain object
    // between them adds no factor.
    EXPECT_FLOAT_EQ(dot.EffectiveAlpha(), 0.275f);
    EXPECT_FLOAT_EQ(view.EffectiveAlpha(), 0.25f);

    UiDrawOrder order;
    const std::vector<UiNode>& nodes = order.Build(root);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_FLOAT_EQ(nodes[0].alpha, 0.25f);
    EXPECT_FLOAT_EQ(nodes[1].alpha, 0.275f);

    view.SetEnabled(false);  // a disabled widget neither draws nor fades what is below it
    // With the view left out the product is 0.5 * 1.1, and the dot moves up to be the first node.
    EXPECT_FLOAT_EQ(dot.EffectiveAlpha(), 0.55f);
    EXPECT_FLOAT_EQ(order.Build(root).at(0).alpha, 0.55f);
}

} // namespace
