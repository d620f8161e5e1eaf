/*
 * Checks how a UIButtonTrigger scales its button on press and release, which events it raises and
 * in what order, and when it initializes itself. Most tests call its handlers directly and advance
 * a tween world by fractions of the tween times: 0.1 s down to 0.9 and 0.25 s back to 1. One test
 * instead sends a scripted finger through the input module, camera and collider, and another
 * builds the trigger next to the toolkit's button. Event handlers append words to a list, so one
 * comparison covers both the events and their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"
#include "game/ui/widgets/UIButtonTrigger.h"
#include "tests/game/ui/widgets/TweenWorld.h"

namespace Velqor {
namespace {

using Engine::Vector3;

// Out-cubic is 1 - (1 - t)^3, so at t = 0.5 it has covered 1 - 0.125 = 0.875 of the way.
constexpr float kOutCubicHalf = 0.875f;  // out-cubic at half time

// Counts how often the lazy initialization runs.
class CountingTrigger : public UIButtonTrigger {
public:
    void Initialize() override {
        ++initializeCalls;
        // The base call has to stay, since this override does not set the flag that IsInitialized
        // reads.
        UIButtonTrigger::Initialize();
    }
    bool IsInitialized() const { return _isInitialized; }
    int initializeCalls = 0;
};

class UIButtonTriggerTest : public ::testing::Test {
protected:
    // The button is a reference and must be bound here. That works because the tween world is
    // declared, and so built, before it.
    UIButtonTriggerTest() : button(frame.world.CreateGameObject("Button")) {
        widget = button.AddComponent<Engine::UIWidget>();
        trigger = button.AddComponent<CountingTrigger>();
        trigger->EventOver.Add([this] { events.push_back("over"); });
        trigger->EventOut.Add([this] { events.push_back("out"); });
        trigger->EventDown.Add([this] { events.push_back("down"); });
        trigger->EventUp.Add([this] { events.push_back("up"); });
        trigger->EventClick.Add([this] { events.push_back("click"); });
    }
    float ScaleX() const { return button.GetTransform().LocalScale().x; }

    TweenWorld frame;
    Engine::GameObject& button;
    Engine::UIWidget* widget = nullptr;
    CountingTrigger* trigger = nullptr;
    std::vector<std::string> events;
};

TEST_F(UIButtonTriggerTest, PressShrinksAndReleaseSpringsBackOnOutCubic) {
    trigger->OnPress(true);
    frame.Run(0.05);
    // Halfway through the press: 1 - 0.1 * 0.875 = 0.9125.
    EXPECT_NEAR(ScaleX(), 1.0f - 0.1f * kOutCubicHalf, 1e-4f);
    frame.Run(0.05);
    EXPECT_EQ(button.GetTransform().LocalScale(), Vector3(0.9f, 0.9f, 0.9f));
    trigger->OnPress(false);
    frame.Run(0.125);
    // Halfway through the release: 0.9 + 0.1 * 0.875 = 0.9875.
    EXPECT_NEAR(ScaleX(), 0.9f + 0.1f * kOutCubicHalf, 1e-4f);
    frame.Run(0.125);
    EXPECT_EQ(button.GetTransform().LocalScale(), Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
}

TEST_F(UIButtonTriggerTest, PressDuringTheReleaseTweenShrinksFromTheScaleReached) {
    trigger->OnPress(true);
    frame.Run(0.1);
    trigger->OnPress(false);
    frame.Run(0.125);
    const float reached = ScaleX();
    // The release should have come to 0.9875. If it were still near 0.9, a press starting from
    // there could not be told from one starting at a fixed scale.
    ASSERT_GT(reached, 0.95f);
    trigger->OnPress(true);
    frame.Run(0.05);
    // From 0.9875 the press covers 0.875 of the way to 0.9, which gives about 0.911.
    EXPECT_NEAR(ScaleX(), reached + (0.9f - reached) * kOutCubicHalf, 1e-4f);
    frame.Run(0.05, 10);  // the killed release tween no longer pulls towards 1
    EXPECT_FLOAT_EQ(ScaleX(), 0.9f);
}

TEST_F(UIButtonTriggerTest, ReleaseDuringThePressTweenSpringsBackFromTheScaleReached) {
    button.GetTransform().SetLocalScale({1.2f, 1.2f, 1.2f});  // not 1 at rest: ends at 1 anyway
    trigger->OnPress(true);
    frame.Run(0.05);
    // Half a press from 1.2 gives 1.2 - 0.3 * 0.875 = 0.9375. The release must start there and not
    // at 0.9, the scale a full press ends on.
    const float reached = ScaleX();
    trigger->OnPress(false);
    frame.Run(0.125);
    EXPECT_NEAR(ScaleX(), reached + (1.0f - reached) * kOutCubicHalf, 1e-4f);
    // Another 0.5 s, well past the 0.125 s the release has left.
    frame.Run(0.125, 4);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
}

TEST_F(UIButtonTriggerTest, WithoutAnimationTheScaleStaysAndEveryEventIsRaised) {
    trigger->isAnimate = false;
    button.GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
    trigger->OnHover(true);
    trigger->OnPress(true);
    frame.Run(0.05, 4);
    trigger->OnPress(false);
    trigger->OnClick();
    trigger->OnHover(false);
    frame.Run(0.05, 10);
    EXPECT_FLOAT_EQ(ScaleX(), 1.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"over", "down", "up", "click", "out"}));
    // Without animation the handlers never need the initialized state, so it is still not set up
    // after a full hover, press and click.
    EXPECT_FALSE(trigger->IsInitialized());
}

TEST_F(UIButtonTriggerTest, AlphaAndScaleInitializeOnFirstUseOnly) {
    widget->SetAlpha(0.3f);
    button.GetTransform().SetLocalScale({2.0f, 3.0f, 4.0f});
    EXPECT_FALSE(trigger->IsInitialized());
    // The first read triggers the initialization and already returns the widget's current alpha.
    EXPECT_FLOAT_EQ(trigger->Alpha(), 0.3f);
    EXPECT_EQ(trigger->initializeCalls, 1);
    EXPECT_FLOAT_EQ(trigger->Scale(), 2.0f);  // the x component only
    trigger->SetScale(0.5f);
    // Setting the scale is uniform: the separate y and z of 3 and 4 are lost.
    EXPECT_EQ(button.GetTransform().LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
    trigger->SetAlpha(0.8f);
    EXPECT_FLOAT_EQ(widget->Alpha(), 0.8f);
    // An animated press needs the initialized state too and must reuse it, so the count stays at
    // 1.
    trigger->OnPress(true);
    EXPECT_EQ(trigger->initializeCalls, 1);
}

TEST_F(UIButtonTriggerTest, ScaleReadFirstInitializes) {
    // Scale is the other way in: it must initialize by itself when Alpha has not been read before.
    EXPECT_FLOAT_EQ(trigger->Scale(), 1.0f);
    EXPECT_TRUE(trigger->IsInitialized());
}

TEST_F(UIButtonTriggerTest, ActiveReadsTheLastValueSet) {
    EXPECT_TRUE(trigger->Active());
    trigger->SetActive(false);
    EXPECT_FALSE(button.ActiveSelf());
    EXPECT_FALSE(trigger->Active());
    trigger->SetActive(true);
    EXPECT_TRUE(button.ActiveSelf());
    EXPECT_TRUE(trigger->Active());
    button.SetActive(false);  // hidden by other code: the property does not look
    EXPECT_TRUE(trigger->Active());
}

TEST_F(UIButtonTriggerTest, DestroyedDuringItsTweenLeavesNothingWritingToIt) {
    WarningLog log;
    trigger->OnPress(true);
    frame.Run(0.025);
    frame.world.Destroy(&button);
    // Runs 0.15 s, past the 0.075 s the press tween had left, so further writes to the destroyed
    // button would have had time to happen.
    frame.Run(0.025, 6);
    // Exactly one warning: the tween is dropped when its target is found gone, not reported again
    // in each frame.
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("Button (Transform)"), std::string::npos) << log.warnings[0];
}

// A trigger pressed by a finger through the toolkit, then hidden while it is held.
TEST(UIButtonTriggerHeldTest, HiddenWhileHeldSpringsBackAndRaisesUp) {
    TweenWorld frame;
    Engine::World& world = frame.world;
    world.AddModule<Engine::UIModule>();
    auto& input = world.AddModule<Engine::InputModule>();
    auto& script = input.SetSource(std::make_unique<Engine::ScriptedInputSource>());
    world.SetScreenSize(414, 896);
    Engine::GameObject& root = world.CreateGameObject("UI Root");
    root.AddComponent<Engine::UIRoot>();
    world.CreateGameObject("Camera", &root.GetTransform()).AddComponent<Engine::UICamera>();
    Engine::GameObject& button = world.CreateGameObject("Button", &root.GetTransform());
    button.AddComponent<Engine::UIWidget>()->SetDimensions(200, 200);
    button.AddComponent<Engine::UICollider>();
    auto* trigger = button.AddComponent<UIButtonTrigger>();
    std::vector<std::string> events;
    trigger->EventDown.Add([&] { events.push_back("down"); });
    trigger->EventUp.Add([&] { events.push_back("up"); });
    trigger->EventClick.Add([&] { events.push_back("click"); });

    // This is the middle of the 414 by 896 screen, where the button sits, as it was never moved
    // from the root's centre.
    script.Press(1, {207.0f, 448.0f}, 1);
    // Scripted for later than the ten frames run next, so the finger is still down when the
    // trigger is hidden.
    script.Release(20, {207.0f, 448.0f}, 1);
    frame.Run(1.0 / 60.0, 10);
    // Ten frames are about 0.167 s, enough for the 0.1 s press tween to end on exactly 0.9.
    EXPECT_EQ(button.GetTransform().LocalScale().x, 0.9f) << "pressed";
    trigger->SetActive(false);
    // Half a second covers the 0.25 s spring back as well as the finger's scripted release, so a
    // second "up" or a late "click" would show in the list.
    frame.Run(1.0 / 60.0, 30);
    EXPECT_EQ(button.GetTransform().LocalScale(), Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"})) << "released, never clicked";
}

TEST(UIButtonTriggerCreationTest, ClearsTheToolkitButtonsTweenTarget) {
    TweenWorld frame;
    Engine::GameObject* object = nullptr;
    {
        // Built like a scene: every component exists before the creation hooks run.
        Engine::World::ConstructionScope scope(frame.world);
        object = &frame.world.CreateGameObject("Claim");
        object->AddComponent<Engine::UIWidget>();
        // Added before the toolkit button, so its creation hook finds a button to clear only
        // because the scope holds the hooks back.
        object->AddComponent<UIButtonTrigger>();
        object->AddComponent<Engine::UIButton>();
    }
    auto* button = object->GetComponent<Engine::UIButton>();
    // Makes sure the button's own hook has run. Otherwise a null target could simply mean that
    // nothing had set it yet.
    ASSERT_TRUE(button->IsCreated());
    EXPECT_EQ(button->TweenTarget(), nullptr);

    // The control case: a button alone targets its own object, so the null above is the trigger's
    // doing.
    Engine::GameObject& plain = frame.world.CreateGameObject("Plain");
    plain.AddComponent<Engine::UIButton>();
    EXPECT_EQ(plain.GetComponent<Engine::UIButton>()->TweenTarget(), &plain) << "without a trigger the button tints itself";
}

} // namespace
} // namespace Velqor
