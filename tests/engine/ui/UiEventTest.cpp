/*
 * Feeds scripted mouse and finger input through a small UI world and checks which objects are
 * notified, and in what order. The fixture supplies the world, its modules, a root and a camera;
 * tests add square targets, schedule events by frame number and run frames. Handlers on the
 * targets append text to one shared log, so comparing it with a list checks order, touch id and
 * the absence of extra calls together. Other tests query the hit test directly or watch a button's
 * colour and clicks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/IUiPointerHandler.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

using namespace Engine;

namespace {

// Writes every notification as "object:what#touch", the touch being the toolkit's current one.
class PointerLog : public Behaviour, public IUiPointerHandler {
public:
    // Not owned. Write dereferences it on every notification, so it has to be set before the first
    // one; AddTarget does this as it adds the component.
    std::vector<std::string>* log = nullptr;
    // Optional. When set, it is switched off from inside OnDrag, which changes the toolkit's state
    // in the middle of its event handling.
    Behaviour* disableOnDrag = nullptr;

    void OnHover(bool aIsOver) override { Write(aIsOver ? "hover" : "unhover"); }
    void OnPress(bool aIsDown) override { Write(aIsDown ? "press" : "release"); }
    void OnClick() override { Write("click"); }
    void OnDrag(Vector2 aDelta) override {
        // The delta is in pixels, not root units, and the casts drop fractions. The entry is
        // written before the switch-off, so the drag that causes it is still logged.
        Write("drag(" + std::to_string(static_cast<int>(aDelta.x)) + "," + std::to_string(static_cast<int>(aDelta.y)) + ")");
        if (disableOnDrag) disableOnDrag->SetEnabled(false);
    }

private:
    void Write(const std::string& aWhat) {
        log->push_back(GetGameObject().Name() + ":" + aWhat + "#" + std::to_string(UICamera::CurrentTouchId()));
    }
};

// A 414 x 896 pixel screen under a root 1792 units tall: one unit is half a pixel, and the
// screen centre (207, 448) is the root's origin.
class UiEventTest : public ::testing::Test {
protected:
    UiEventTest() {
        world.MakeCurrent();
        world.SetScreenSize(414, 896);
        world.CreateGameObject("Camera", &rootObject.GetTransform()).AddComponent<UICamera>();
    }

    // A touch area of aSize units centred at aCentre (units from the screen centre).
    GameObject& AddTarget(const char* aName, Vector2 aCentre, int aSize, int aDepth = 0, Transform* aParent = nullptr) {
        // A target created later is a later sibling, which puts it in front of others of equal
        // depth.
        GameObject& object = world.CreateGameObject(aName, aParent ? aParent : &rootObject.GetTransform());
        object.GetTransform().SetLocalPosition({aCentre.x, aCentre.y, 0.0f});
        auto* widget = object.AddComponent<UIWidget>();
        widget->SetDimensions(aSize, aSize);
        widget->SetDepth(aDepth);
        object.AddComponent<UICollider>();
        object.AddComponent<PointerLog>()->log = &log;
        return object;
    }
    // The pixel at a point given in units from the screen centre.
    static Vector2 Pixel(Vector2 aUnits) { return {207.0f + aUnits.x * 0.5f, 448.0f + aUnits.y * 0.5f}; }
    // Frames are counted from 1 across calls: RunFrames(2) and then RunFrames(4) deliver the
    // events of frames 1 to 2, then 3 to 6.
    void RunFrames(int aCount) {
        for (int i = 0; i < aCount; ++i) world.Frame(1.0 / 60.0);
    }
    // Use only while the camera is enabled, since the module's event camera is null after it is
    // disabled.
    UICamera& Camera() { return *world.GetModule<UIModule>()->EventCamera(); }

    // Has to stay the first member: the initialisers below call into it, and members are
    // initialised in declaration order. The constructor body runs after them, so it can already
    // use rootObject.
    World world;
    UIModule& ui = world.AddModule<UIModule>();
    InputModule& input = world.AddModule<InputModule>();
    ScriptedInputSource& script = input.SetSource(std::make_unique<ScriptedInputSource>());
    GameObject& rootObject = world.CreateGameObject("UI Root");
    UIRoot& root = *rootObject.AddComponent<UIRoot>();
    std::vector<std::string> log;
};

TEST_F(UiEventTest, HitTestTakesTheFrontMostByPanelDepthWidgetDepthThenTreeOrder) {
    AddTarget("Back", {0, 0}, 400);
    AddTarget("Deep", {0, 0}, 100, 5);          // in front of Back by depth
    AddTarget("Later", {150, 0}, 100);          // same depth as Back, later in the tree
    GameObject& panelObject = world.CreateGameObject("Popup", &rootObject.GetTransform());
    panelObject.GetTransform().SetSiblingIndex(0);  // first in the tree ...
    panelObject.AddComponent<UIPanel>()->SetDepth(1);  // ... but its group draws over the root's
    // Overlaps Back at (-150, 0) and wins there with widget depth -3 against 0, because the panel
    // depth is compared first.
    AddTarget("InPanel", {-150, 0}, 100, -3, &panelObject.GetTransform());
    AddTarget("Far", {300, 300}, 50);
    // An authored box without a widget, over Back and later in the tree.
    GameObject& free = world.CreateGameObject("Free", &rootObject.GetTransform());
    free.GetTransform().SetLocalPosition({0, -150, 0});
    free.AddComponent<UICollider>()->SetSize({40, 40});

    struct Case {
        Vector2 units;
        const char* expected;
    };
    // Some points sit just past an edge. Far spans 275 to 325, so 330 misses it; Free covers y
    // from -170 to -130, so -175 falls through to Back, which reaches down to -200.
    for (Case c : {Case{{0, 0}, "Deep"}, Case{{-100, 100}, "Back"}, Case{{150, 0}, "Later"}, Case{{-150, 0}, "InPanel"},
                   Case{{300, 300}, "Far"}, Case{{330, 330}, nullptr}, Case{{-300, -500}, nullptr},
                   Case{{0, -150}, "Free"}, Case{{0, -175}, "Back"}}) {
        GameObject* hit = Camera().HitTest(Pixel(c.units));
        if (!c.expected) EXPECT_EQ(hit, nullptr) << "at " << c.units.x << "," << c.units.y;
        else {
            ASSERT_NE(hit, nullptr) << "at " << c.units.x << "," << c.units.y;
            EXPECT_EQ(hit->Name(), c.expected);
        }
    }
}

TEST_F(UiEventTest, HitTestFollowsScaleAndSkipsInactiveAndDisabledAreas) {
    GameObject& big = AddTarget("Big", {0, 0}, 100);
    big.GetTransform().SetLocalScale({3, 3, 1});  // 300 units across
    EXPECT_EQ(Camera().HitTest(Pixel({140, 0})), &big);
    EXPECT_EQ(Camera().HitTest(Pixel({160, 0})), nullptr);

    // Equal in depth to Big but later in the tree, so it is in front. Its collider is enabled
    // again before the object is deactivated, so the last check depends on the inactive object
    // alone.
    GameObject& cover = AddTarget("Cover", {0, 0}, 100);
    EXPECT_EQ(Camera().HitTest(Pixel({0, 0})), &cover);
    cover.GetComponent<UICollider>()->SetEnabled(false);
    EXPECT_EQ(Camera().HitTest(Pixel({0, 0})), &big);
    cover.GetComponent<UICollider>()->SetEnabled(true);
    cover.SetActive(false);
    EXPECT_EQ(Camera().HitTest(Pixel({0, 0})), &big);
}

TEST_F(UiEventTest, FingerPressDragReleaseOverTheTarget) {
    AddTarget("Button", {0, 0}, 200);
    // The script takes absolute positions, while OnDrag gets the change since the touch's last
    // one: (6, 0) and then (6, -4) give (6, 0) and (0, -4). The release repeats the last position,
    // so it adds no drag, and it is within the button's 50 pixel half-width, so it clicks.
    script.Press(2, Pixel({0, 0}), 1);
    script.Move(3, Pixel({0, 0}) + Vector2{6, 0}, 1);
    script.Move(4, Pixel({0, 0}) + Vector2{6, -4}, 1);
    script.Release(5, Pixel({0, 0}) + Vector2{6, -4}, 1);
    RunFrames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"Button:hover#1", "Button:press#1", "Button:drag(6,0)#1",
                                             "Button:drag(0,-4)#1", "Button:release#1", "Button:click#1",
                                             "Button:unhover#1"}));
    EXPECT_EQ(UICamera::CurrentTouchId(), UIModule::kNoTouch) << "outside a notification";
}

TEST_F(UiEventTest, PressKeepsItsTargetUntilReleaseAndClicksOnlyOverIt) {
    AddTarget("Button", {0, 0}, 200);
    AddTarget("Other", {0, 400}, 200);
    script.Press(1, Pixel({0, 0}), 2);
    // Lands in the gap between Button, which ends at 100, and Other, which starts at 300. The 200
    // units make 100 pixels, and the release moves the same distance again, hence the second drag
    // before it.
    script.Move(2, Pixel({0, 200}), 2);
    script.Release(3, Pixel({0, 400}), 2);  // over Other
    RunFrames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"Button:hover#2", "Button:press#2", "Button:drag(0,100)#2",
                                             "Button:drag(0,100)#2", "Button:release#2", "Button:unhover#2"}))
        << "no click, and Other hears nothing";
}

TEST_F(UiEventTest, PressOutsideEveryAreaReachesNobody) {
    AddTarget("Button", {0, 0}, 200);
    // The target is chosen at the press, so moving onto the button with the finger already down
    // gives neither hover nor press.
    script.Drag(1, 3, Pixel({0, 500}), Pixel({0, 0}), 1);  // begins off the button, ends over it
    RunFrames(4);
    EXPECT_TRUE(log.empty());
}

TEST_F(UiEventTest, TwoFingersAreTrackedApart) {
    AddTarget("Stick", {-200, 0}, 300);
    AddTarget("Jump", {200, 0}, 300);
    script.Press(1, Pixel({-200, 0}), 1);
    script.Press(2, Pixel({200, 0}), 2);
    script.Move(3, Pixel({-200, 0}) + Vector2{10, 0}, 1);
    script.Move(3, Pixel({200, 0}) + Vector2{0, 4}, 2);
    script.Release(4, Pixel({200, 0}) + Vector2{0, 4}, 2);
    // The delta is measured from this finger's own last position, 30 - 10 = 20, although the other
    // finger moved and was released in between.
    script.Move(5, Pixel({-200, 0}) + Vector2{30, 0}, 1);
    script.Release(6, Pixel({-200, 0}) + Vector2{30, 0}, 1);
    RunFrames(7);
    EXPECT_EQ(log, (std::vector<std::string>{"Stick:hover#1", "Stick:press#1", "Jump:hover#2", "Jump:press#2",
                                             "Stick:drag(10,0)#1", "Jump:drag(0,4)#2", "Jump:release#2", "Jump:click#2",
                                             "Jump:unhover#2", "Stick:drag(20,0)#1", "Stick:release#1", "Stick:click#1",
                                             "Stick:unhover#1"}));
}

TEST_F(UiEventTest, TapWithinOneFrameGivesTheWholeSequence) {
    AddTarget("Button", {0, 0}, 200);
    // Press and release fall in the same frame, so looking only at the state at the end of the
    // frame would miss the touch.
    script.Tap(2, Pixel({10, 10}), 3);
    RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"Button:hover#3", "Button:press#3", "Button:release#3", "Button:click#3",
                                             "Button:unhover#3"}));
}

TEST_F(UiEventTest, TwoTapsWithinOneFrameClickTwice) {
    AddTarget("Button", {0, 0}, 200);
    script.Tap(2, Pixel({10, 10}), 3);
    // Starts 5 pixels away from the first tap under the same id, yet no drag is expected: a new
    // touch does not measure from the previous one.
    script.Tap(2, Pixel({20, 10}), 3);
    RunFrames(3);
    const std::vector<std::string> tap{"Button:hover#3", "Button:press#3", "Button:release#3", "Button:click#3",
                                       "Button:unhover#3"};
    std::vector<std::string> twice = tap;
    twice.insert(twice.end(), tap.begin(), tap.end());
    EXPECT_EQ(log, twice);
}

TEST_F(UiEventTest, ReleaseAndPressAgainWithinOneFrameClicksThenPresses) {
    AddTarget("Button", {0, 0}, 200);
    script.Press(1, Pixel({0, 0}));
    script.Release(2, Pixel({0, 0}));
    script.Press(2, Pixel({0, 0}));
    script.Release(3, Pixel({0, 0}));
    RunFrames(1);
    // Drops the hover and press of frame 1, so that only frame 2, where a release and a new press
    // arrive together, is compared.
    log.clear();
    RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Button:release#0", "Button:click#0", "Button:press#0"}))
        << "the mouse stays over the button: no hover change";
    RunFrames(1);
    EXPECT_EQ(log.back(), "Button:click#0");
}

TEST_F(UiEventTest, FocusLossEndsPressesWithoutAClick) {
    AddTarget("Button", {0, 0}, 200);
    AddTarget("Other", {0, 400}, 200);
    script.Press(1, Pixel({0, 0}), 1);
    script.Press(1, Pixel({0, 400}));
    // Both touches are still over their targets, where an ordinary release would click. The finger
    // also stops hovering because it is gone, while the mouse still has a position.
    script.Add(2, InputEvent::CancelAll());
    script.Release(3, Pixel({0, 0}), 1);  // the source forgot them: nothing more
    script.Release(3, Pixel({0, 400}));
    RunFrames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"Button:hover#1", "Button:press#1", "Other:hover#0", "Other:press#0",
                                             "Button:release#1", "Button:unhover#1", "Other:release#0"}))
        << "the mouse still hovers Other";
}

TEST_F(UiEventTest, ToolkitButtonRestoresItsColourWithoutAClickOnFocusLoss) {
    GameObject& object = AddTarget("Button", {0, 0}, 200);
    auto* widget = object.GetComponent<UIWidget>();
    widget->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    auto* button = object.AddComponent<UIButton>();
    int clicks = 0;
    button->AddClickListener([&] { ++clicks; });
    script.Press(1, Pixel({0, 0}), 1);
    script.Add(2, InputEvent::CancelAll());
    RunFrames(1);
    EXPECT_NE(widget->Color(), Color(0.2f, 0.4f, 0.6f, 1.0f)) << "pressed";
    RunFrames(1);
    EXPECT_EQ(widget->Color(), Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEventTest, MouseHoversWhileItsButtonIsUp) {
    AddTarget("A", {-200, 0}, 200);
    AddTarget("B", {200, 0}, 200);
    script.Add(1, InputEvent::Hover(Pixel({-200, 0})));
    script.Add(2, InputEvent::Hover(Pixel({200, 0})));
    script.Press(3, Pixel({200, 0}));
    // The 400 units from B to A make the drag of -200 pixels. Hover is worked out again at the
    // release, where B is told it lost the mouse before A hears that it gained it.
    script.Move(4, Pixel({-200, 0}));  // dragged over A: hover stays with the pressed B
    script.Release(5, Pixel({-200, 0}));
    RunFrames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"A:hover#0", "A:unhover#0", "B:hover#0", "B:press#0",
                                             "B:drag(-200,0)#0", "B:release#0", "B:unhover#0", "A:hover#0"}));
}

TEST_F(UiEventTest, DisabledHandlersOnAnActiveObjectHearNotificationsToo) {
    GameObject& button = AddTarget("Button", {0, 0}, 200);
    button.GetComponent<PointerLog>()->SetEnabled(false);
    script.Press(1, Pixel({0, 0}), 1);
    script.Release(3, Pixel({0, 0}), 1);
    RunFrames(2);
    // The press was delivered in frame 1 and the release is due in frame 3, so this toggle falls
    // in the middle of the touch.
    button.GetComponent<PointerLog>()->SetEnabled(true);  // switched on and off while held ...
    button.GetComponent<PointerLog>()->SetEnabled(false);
    RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"Button:hover#1", "Button:press#1", "Button:release#1", "Button:click#1",
                                             "Button:unhover#1"}))
        << "... it still hears the whole touch, as contacts reach disabled behaviours";
}

TEST_F(UiEventTest, InactiveHandlersHearNothing) {
    GameObject& button = AddTarget("Button", {0, 0}, 200);
    // Would be in front of Button if it were active, being later in the tree at the same depth.
    // The five entries counted below are one handler's hover, press, release, click and unhover.
    GameObject& under = AddTarget("Under", {0, 0}, 100, 0, &button.GetTransform());
    under.SetActive(false);
    script.Tap(1, Pixel({0, 0}), 1);
    RunFrames(2);
    EXPECT_EQ(log.size(), 5u) << "only Button's handler";
}

// A held target that goes away gets its release (no click) at once, as on focus loss; the touch
// then reaches nothing until it ends, even over another target.
struct LossCase {
    const char* name;
    int touch;  // 0 the mouse
    // A plain function pointer, so the lambdas passed below cannot capture anything and reach the
    // world through the object they are given.
    void (*lose)(GameObject& aButton, GameObject& aParent);
};

class UiTargetLossTest : public UiEventTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(UiTargetLossTest, ReleasesWithoutAClick) {
    const LossCase& c = GetParam();
    GameObject& parent = world.CreateGameObject("Parent", &rootObject.GetTransform());
    GameObject& button = AddTarget("Button", {0, 0}, 200, 0, &parent.GetTransform());
    // Sits directly under the root, so hiding Parent leaves it active and the later move and
    // release really do end over a live target.
    AddTarget("Other", {0, 400}, 200);
    script.Press(1, Pixel({0, 0}), c.touch);
    script.Move(3, Pixel({0, 400}), c.touch);
    script.Release(4, Pixel({0, 400}), c.touch);
    RunFrames(2);
    const std::string t = "#" + std::to_string(c.touch);
    ASSERT_EQ(log, (std::vector<std::string>{"Button:hover" + t, "Button:press" + t}));
    // No frame runs between this call and the check, so the release and unhover have to come from
    // within the hiding or destroying itself.
    c.lose(button, parent);
    EXPECT_EQ(log, (std::vector<std::string>{"Button:hover" + t, "Button:press" + t, "Button:release" + t,
                                             "Button:unhover" + t}))
        << "told at once, while the object still exists";
    RunFrames(4);
    EXPECT_EQ(log.size(), c.touch == 0 ? 5u : 4u) << "nothing more (the mouse, released over Other, hovers it)";
    if (c.touch == 0) {
        EXPECT_EQ(log.back(), "Other:hover#0");
    }
}

// The case name becomes part of the test's name, so GoogleTest needs each one to be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    HiddenOrDestroyed, UiTargetLossTest,
    ::testing::Values(LossCase{"FingerHidden", 1, [](GameObject& b, GameObject&) { b.SetActive(false); }},
                      LossCase{"FingerParentHidden", 2, [](GameObject&, GameObject& p) { p.SetActive(false); }},
                      LossCase{"FingerDestroyed", 1, [](GameObject& b, GameObject&) { b.GetWorld().DestroyImmediate(b); }},
                      LossCase{"MouseHidden", 0, [](GameObject& b, GameObject&) { b.SetActive(false); }},
                      LossCase{"MouseDestroyed", 0, [](GameObject& b, GameObject&) { b.GetWorld().DestroyImmediate(b); }}),
    [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(UiEventTest, HeldTargetDestroyedInAFrameIsReleasedBeforeItGoes) {
    GameObject& button = AddTarget("Button", {0, 0}, 200);
    script.Press(1, Pixel({0, 0}), 1);
    script.Release(4, Pixel({0, 0}), 1);
    RunFrames(2);
    // Unlike the DestroyImmediate cases, the log is compared only after more frames. The release
    // in frame 4 falls where the button was and still gives no click.
    Destroy(&button);
    RunFrames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"Button:hover#1", "Button:press#1", "Button:release#1", "Button:unhover#1"}));
}

TEST_F(UiEventTest, ToolkitButtonSwitchedOffNeitherTintsNorClicks) {
    GameObject& object = AddTarget("Button", {0, 0}, 200);
    auto* widget = object.GetComponent<UIWidget>();
    widget->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    auto* button = object.AddComponent<UIButton>();
    int clicks = 0;
    button->AddClickListener([&] { ++clicks; });
    // Only the button component is off. The object and its collider stay active, so the touch
    // still hits, and the component itself has to ignore it.
    button->SetEnabled(false);
    script.Press(1, Pixel({0, 0}), 1);
    RunFrames(2);
    EXPECT_EQ(widget->Color(), Color(0.2f, 0.4f, 0.6f, 1.0f));
    script.Release(3, Pixel({0, 0}), 1);
    RunFrames(2);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEventTest, CameraDisabledByAHandlerForgetsItsTouches) {
    GameObject& button = AddTarget("Button", {0, 0}, 200);
    button.GetComponent<PointerLog>()->disableOnDrag = &Camera();
    script.Press(1, Pixel({0, 0}), 1);
    script.Add(2, InputEvent::Move(1, Pixel({0, 0}) + Vector2{4, 0}));
    // Shares frame 2 with the move, so it is still waiting when the drag handler disables the
    // camera. The log has to end at the drag, with no release, click or unhover.
    script.Add(2, InputEvent::Release(1, Pixel({0, 0}) + Vector2{4, 0}));
    RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"Button:hover#1", "Button:press#1", "Button:drag(4,0)#1"}));
    EXPECT_EQ(ui.EventCamera(), nullptr);
}

TEST_F(UiEventTest, ToolkitButtonTintsItsTargetAndRaisesClicks) {
    GameObject& object = AddTarget("Button", {0, 0}, 200);
    auto* widget = object.GetComponent<UIWidget>();
    // The alpha of 0.5 would expose a tint that overwrote it.
    widget->SetColor({0.2f, 0.4f, 0.6f, 0.5f});
    auto* button = object.AddComponent<UIButton>();
    int clicks = 0;
    button->AddClickListener([&] { ++clicks; });
    EXPECT_EQ(button->TweenTarget(), &object) << "its own object by default";

    script.Press(1, Pixel({0, 0}), 1);
    script.Release(3, Pixel({0, 0}), 1);
    RunFrames(1);
    EXPECT_EQ(widget->Color(), Color(0.65f, 0.65f, 0.65f, 0.5f)) << "pressed colour, alpha left alone";
    RunFrames(2);
    EXPECT_EQ(widget->Color(), Color(0.2f, 0.4f, 0.6f, 0.5f)) << "its own colour back";
    EXPECT_EQ(clicks, 1);

    // Tints at once, with no frame in between.
    button->SetIsEnabled(false);
    EXPECT_EQ(widget->Color(), Color(0.5f, 0.5f, 0.5f, 0.5f));
    script.Tap(4, Pixel({0, 0}), 1);
    RunFrames(1);
    EXPECT_EQ(clicks, 1) << "a disabled button raises no click";

    button->SetIsEnabled(true);
    // Clearing the target has to leave the widget in its own colour and stop only the tint: the
    // press and release in frames 5 and 6 still bring the second click.
    button->SetTweenTarget(nullptr);
    EXPECT_EQ(widget->Color(), Color(0.2f, 0.4f, 0.6f, 0.5f));
    script.Press(5, Pixel({0, 0}), 1);
    script.Release(6, Pixel({0, 0}), 1);
    RunFrames(1);
    EXPECT_EQ(widget->Color(), Color(0.2f, 0.4f, 0.6f, 0.5f)) << "no target, no tint";
    RunFrames(1);
    EXPECT_EQ(clicks, 2) << "still a click source";
}

TEST_F(UiEventTest, TargetClearedBeforeTheButtonIsCreatedStaysNone) {
    GameObject& object = world.CreateGameObject("Button", &rootObject.GetTransform());
    // Deactivated before the components are added, so the null is set ahead of the button's
    // activation. An untouched target defaults to the button's own object, so an explicit null has
    // to be told apart from one that was not set.
    object.SetActive(false);
    object.AddComponent<UIWidget>();
    auto* button = object.AddComponent<UIButton>();
    button->SetTweenTarget(nullptr);  // as a component created ahead of it would
    object.SetActive(true);
    EXPECT_EQ(button->TweenTarget(), nullptr);
}

} // namespace
