/*
 * Checks how screen pixels become a size in UI units: the height stays at 1792, the width follows
 * the aspect, and the scale is that width over the design width of 828. A change of pixel size
 * raises EventResized once, and the fixture collects these events in notices. Some tests let a
 * frame trigger the check, others call CheckScreen directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIRoot.h"
#include "game/ui/Resize/ResizeScreenHandler.h"

using namespace Velqor;

namespace {

struct Notice {
    float width;
    float height;
    float scale;
};

class ResizeScreenHandlerTest : public ::testing::Test {
protected:
    ResizeScreenHandlerTest() { world.MakeCurrent(); }
    ResizeScreenHandler& AddHandler(bool aWithRoot = true) {
        if (aWithRoot) world.CreateGameObject("UI Root").AddComponent<Engine::UIRoot>();
        auto* handler = world.CreateGameObject("Game").AddComponent<ResizeScreenHandler>();
        handler->EventResized.Add([this](Engine::Vector2 aSize, float aScale) {
            notices.push_back({aSize.x, aSize.y, aScale});
        });
        return *handler;
    }

    Engine::World world;
    // A reference into world, so it has to be declared after it: members are built in declaration
    // order.
    Engine::UIModule& ui = world.AddModule<Engine::UIModule>();
    std::vector<Notice> notices;
};

TEST_F(ResizeScreenHandlerTest, BeforeTheFirstCheckItReportsTheDesignSize) {
    ResizeScreenHandler& handler = AddHandler();
    EXPECT_FLOAT_EQ(handler.Width(), 828.0f);
    // No frame has run, so these are the default values; the scale stays 0 until a check succeeds.
    EXPECT_FLOAT_EQ(handler.Height(), 1792.0f);
    EXPECT_FLOAT_EQ(handler.Scale(), 0.0f);
}

TEST_F(ResizeScreenHandlerTest, WidthFollowsTheAspectAtTheActiveHeight) {
    struct Case {
        int wp, hp;
        float width, height;
    };
    // 1792 * 1080 / 1920 gives 1008 and 1792 * 1536 / 2048 gives 1344, with scales of about 1.217
    // and 1.623. For 1080x2340 the plain product is about 827.1, yet 828 is expected.
    for (Case c : {Case{1080, 2340, 828, 1792}, Case{1080, 1920, 1008, 1792}, Case{414, 896, 828, 1792},
                   Case{1536, 2048, 1344, 1792}}) {
        notices.clear();
        world.SetScreenSize(c.wp, c.hp);
        ResizeScreenHandler& handler = AddHandler();
        world.Frame(1.0 / 60.0);
        ASSERT_EQ(notices.size(), 1u) << c.wp << "x" << c.hp;
        EXPECT_FLOAT_EQ(notices[0].width, c.width) << c.wp << "x" << c.hp;
        EXPECT_FLOAT_EQ(notices[0].height, c.height);
        EXPECT_FLOAT_EQ(notices[0].scale, c.width / 828.0f);
        EXPECT_FLOAT_EQ(handler.Width(), c.width);
        // A handler left over from this pass would also report the next size, and the count of one
        // notice would fail.
        Engine::Destroy(&handler.GetGameObject());
        world.Frame(1.0 / 60.0);
    }
}

TEST_F(ResizeScreenHandlerTest, NoEventWithoutAPixelChangeAndOnePerChange) {
    world.SetScreenSize(414, 896);
    AddHandler();
    world.Frame(1.0 / 60.0);
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(notices.size(), 1u);
    world.SetScreenSize(1080, 1920);
    world.Frame(1.0 / 60.0);
    world.Frame(1.0 / 60.0);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_FLOAT_EQ(notices[1].width, 1008.0f);
}

TEST_F(ResizeScreenHandlerTest, AScreenWithoutPixelsKeepsTheLastValues) {
    ResizeScreenHandler& handler = AddHandler();
    handler.CheckScreen(414, 896);
    // A size with a zero side has no usable aspect, and a zero height would be a divisor. Such a
    // call raises no event and leaves the width at 828.
    handler.CheckScreen(0, 896);
    handler.CheckScreen(414, 0);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_FLOAT_EQ(handler.Width(), 828.0f);
}

TEST_F(ResizeScreenHandlerTest, NoUiRootMeansNoCheckAndNoEvent) {
    ResizeScreenHandler& handler = AddHandler(false);
    handler.CheckScreen(414, 896);
    // The empty list is the telling check, because 828 is both the default width and the result
    // for 414x896.
    EXPECT_TRUE(notices.empty());
    EXPECT_FLOAT_EQ(handler.Width(), 828.0f);
}

TEST_F(ResizeScreenHandlerTest, ZeroDesignWidthGivesScaleZero) {
    world.CreateGameObject("UI Root").AddComponent<Engine::UIRoot>();
    Engine::GameObject& object = world.CreateGameObject("Game");
    // The object stays inactive while the field is set, so the handler is activated with a design
    // width of 0. The width still comes from the aspect, and the scale is 0 instead of a division
    // by zero.
    object.SetActive(false);
    auto* handler = object.AddComponent<ResizeScreenHandler>();
    handler->defaultScreenWidth = 0;
    object.SetActive(true);
    handler->CheckScreen(414, 896);
    EXPECT_FLOAT_EQ(handler->Width(), 828.0f);
    EXPECT_FLOAT_EQ(handler->Scale(), 0.0f);
}

} // namespace
