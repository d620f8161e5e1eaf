/*
 * Plays scripted presses, drags and keys through a whole World and checks what a behaviour sees
 * through the static Input facade. On each world frame the input module collects the source's
 * events for that frame and updates its state before the behaviours' OnUpdate runs, so an action
 * shows up on the very frame it was scheduled for. Frames count from 1. Most tests schedule
 * actions, run frames and then read the recorder's log. The last ones cover the module's requests
 * to its source and how the facade picks a world.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInputSource.h"

using namespace Engine;

namespace {

// What game code saw through the facade during one frame's per-frame hooks.
struct Seen {
    // The number Time reports during the update; the first frame run is 1.
    std::int64_t frame;
    bool held, down, up;
    Vector2 position;
    bool spaceHeld, spaceDown, spaceUp;
};

// Copies the facade's answers during each update. Transitions last one frame, so after several
// frames run in one call they could no longer be read from the input state.
class InputRecorder : public Behaviour {
public:
    std::vector<Seen> seen;
    void OnUpdate() override {
        seen.push_back({Time::Current().FrameCount(), Input::GetPointerHeld(), Input::GetPointerDown(),
                        Input::GetPointerUp(), Input::PointerPosition(), Input::GetKeyHeld(Key::Space),
                        Input::GetKeyDown(Key::Space), Input::GetKeyUp(Key::Space)});
    }
};

class ScriptedInputTest : public ::testing::Test {
protected:
    ScriptedInputTest() {
        // The facade reads from the current world, so without this the recorder might not see this
        // fixture's input.
        world.MakeCurrent();
        recorder = world.CreateGameObject("Recorder").AddComponent<InputRecorder>();
    }
    void RunFrames(int aCount) {
        for (int i = 0; i < aCount; ++i) world.Frame(1.0 / 60.0);
    }
    // Frame numbers start at 1 and the vector at 0, so frame 3 is entry 2. A frame that has not
    // run makes at() throw. The reference is valid only until more frames are recorded, since the
    // vector may then reallocate.
    const Seen& On(std::int64_t aFrame) const { return recorder->seen.at(static_cast<std::size_t>(aFrame - 1)); }

    // Declared first because members are initialised in declaration order and the two references
    // below are made from it.
    World world;
    InputModule& input = world.AddModule<InputModule>();
    // SetSource takes over the unique_ptr and returns a reference to the source, which lets tests
    // add actions after handing it over.
    ScriptedInputSource& script = input.SetSource(std::make_unique<ScriptedInputSource>());
    InputRecorder* recorder = nullptr;
};

TEST_F(ScriptedInputTest, TapPressesAndReleasesOnItsFrame) {
    script.Tap(3, {40, 60});
    RunFrames(4);
    ASSERT_EQ(recorder->seen.size(), 4u);
    for (std::int64_t f = 1; f <= 4; ++f) {
        EXPECT_EQ(On(f).frame, f);
        EXPECT_EQ(On(f).down, f == 3) << "frame " << f;
        EXPECT_EQ(On(f).up, f == 3) << "frame " << f;
        EXPECT_FALSE(On(f).held) << "frame " << f;
    }
    EXPECT_EQ(On(3).position, Vector2(40, 60));
}

TEST_F(ScriptedInputTest, HoldIsHeldFromItsFirstFrameUntilItsLast) {
    // The second number is the frame of the release, not the last held one: down on 2, held on 2,
    // 3 and 4, up on 5.
    script.Hold(2, 5, {10, 20}, 1);
    RunFrames(6);
    for (std::int64_t f = 1; f <= 6; ++f) {
        EXPECT_EQ(On(f).held, f >= 2 && f < 5) << "frame " << f;
        EXPECT_EQ(On(f).down, f == 2) << "frame " << f;
        EXPECT_EQ(On(f).up, f == 5) << "frame " << f;
    }
}

TEST_F(ScriptedInputTest, DragMovesInEqualStepsAndLiftsAtTheEnd) {
    // Frames 2 to 6 make four steps of (25, 10). The press on 2 is at the start, frame 3 is at
    // (25, 10), frame 5 at (75, 30), and the release on 6 lands on (100, 40).
    script.Drag(2, 6, {0, 0}, {100, 40}, 2);
    RunFrames(2);
    const Touch* touch = input.State().FindTouch(2);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->phase, TouchPhase::Began);
    EXPECT_EQ(touch->position, Vector2(0, 0));
    for (int f = 3; f <= 5; ++f) {
        RunFrames(1);
        // Looked up again after every frame, because the pointer leads into a touch list that
        // changes from frame to frame.
        touch = input.State().FindTouch(2);
        ASSERT_NE(touch, nullptr);
        EXPECT_EQ(touch->phase, TouchPhase::Moved) << "frame " << f;
        EXPECT_NEAR(touch->position.x, 25.0f * (f - 2), 1e-4) << "frame " << f;
        EXPECT_NEAR(touch->position.y, 10.0f * (f - 2), 1e-4) << "frame " << f;
        EXPECT_NEAR(touch->delta.x, 25.0f, 1e-4) << "frame " << f;
    }
    RunFrames(1);
    touch = input.State().FindTouch(2);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->phase, TouchPhase::Ended);
    EXPECT_EQ(touch->position, Vector2(100, 40));
    EXPECT_TRUE(input.State().PointerUp());
    RunFrames(1);
    EXPECT_EQ(input.State().FindTouch(2), nullptr);
}

TEST_F(ScriptedInputTest, KeyIsDownOnlyOnTheFrameItWentDown) {
    script.KeyDown(2, Key::Space);
    script.KeyUp(4, Key::Space);
    RunFrames(5);
    for (std::int64_t f = 1; f <= 5; ++f) {
        EXPECT_EQ(On(f).spaceDown, f == 2) << "frame " << f;
        // The frame of the key-up no longer counts as held, matching how a released pointer reads.
        EXPECT_EQ(On(f).spaceHeld, f == 2 || f == 3) << "frame " << f;
        EXPECT_EQ(On(f).spaceUp, f == 4) << "frame " << f;
    }
}

TEST_F(ScriptedInputTest, ActionsAppendedWhileRunningPlayOnTheirFrame) {
    RunFrames(3);
    EXPECT_EQ(script.NextFrame(), 4);
    // As a bot does before each frame: act on the frame about to run.
    script.Press(script.NextFrame(), {7, 8});
    RunFrames(1);
    EXPECT_TRUE(On(4).down);
    // Frame 4 has run, so NextFrame is 5 and the release falls on 6. That leaves frame 5 as one
    // with the pointer held and no transition.
    script.Release(script.NextFrame() + 1, {7, 8});
    RunFrames(2);
    EXPECT_TRUE(On(5).held);
    EXPECT_TRUE(On(6).up);
}

TEST_F(ScriptedInputTest, ActionsForFramesAlreadyPlayedAreRefused) {
    RunFrames(3);
    EXPECT_THROW(script.Tap(3, {1, 1}), std::invalid_argument);
    // Its end on frame 9 is still to come, but its start on frame 2 has been played, and that is
    // enough to refuse the whole drag.
    EXPECT_THROW(script.Drag(2, 9, {1, 1}, {2, 2}), std::invalid_argument);
    // This one and the next lie wholly in the future. They are refused for their range: the end
    // must come after the start.
    EXPECT_THROW(script.Hold(5, 5, {1, 1}), std::invalid_argument);
    EXPECT_THROW(script.Drag(6, 4, {1, 1}, {2, 2}), std::invalid_argument);
    // Nothing of a refused action was kept.
    RunFrames(10);
    for (const Seen& s : recorder->seen) EXPECT_FALSE(s.down || s.up) << "frame " << s.frame;
}

TEST_F(ScriptedInputTest, ReplacingTheSourceCancelsWhatTheOldOneHeld) {
    script.Press(1, {5, 5});
    script.KeyDown(1, Key::Space);
    RunFrames(2);
    EXPECT_TRUE(On(2).held);
    EXPECT_TRUE(On(2).spaceHeld);

    // Swapped between frames 2 and 3, so the cancel is seen on frame 3, even though the new source
    // has no actions of its own.
    auto& next = input.SetSource(std::make_unique<ScriptedInputSource>());
    RunFrames(1);
    EXPECT_FALSE(On(3).up) << "game code acting on a release must not act on a cancel";
    EXPECT_FALSE(On(3).held);
    // Press was given no id, and its touch is found under 0.
    ASSERT_NE(input.State().FindTouch(0), nullptr);
    EXPECT_EQ(input.State().FindTouch(0)->phase, TouchPhase::Canceled);
    EXPECT_TRUE(On(3).spaceUp);
    EXPECT_EQ(&next, input.Source());
}

TEST_F(ScriptedInputTest, SourceStartingLatePlaysTheActionsItMissedFirst) {
    RunFrames(2);
    auto late = std::make_unique<ScriptedInputSource>();
    // Allowed although the world has already run frame 1: what counts is what this source has
    // played, and it has played nothing. The tap comes out on frame 3, the first frame the source
    // serves, while the press keeps its frame 4.
    late->Tap(1, {3, 3});
    late->Press(4, {9, 9});
    input.SetSource(std::move(late));
    RunFrames(1);
    EXPECT_TRUE(On(3).down);
    EXPECT_TRUE(On(3).up);
    RunFrames(1);
    EXPECT_TRUE(On(4).down);
    EXPECT_EQ(On(4).position, Vector2(9, 9));
}

// Remembers which frames it was asked about.
class FrameRecordingSource : public InputSource {
public:
    std::vector<InputFrame> frames;
    // Adds no events, so only the requests themselves are under test.
    void CollectEvents(const InputFrame& aFrame, std::vector<InputEvent>&) override { frames.push_back(aFrame); }
};

TEST(InputModuleTest, AsksItsSourceForTheFrameAboutToRunAtTheCurrentScreenSize) {
    World world;
    world.SetScreenSize(300, 500);
    auto& source = world.AddModule<InputModule>().SetSource(std::make_unique<FrameRecordingSource>());
    world.Frame(1.0 / 60.0);
    world.SetScreenSize(500, 300);  // turned on its side between frames
    world.Frame(1.0 / 60.0);
    ASSERT_EQ(source.frames.size(), 2u);
    EXPECT_EQ(source.frames[0].number, 1);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(source.frames[0].screenSize, (IntSize{300, 500}));
    EXPECT_EQ(source.frames[1].number, 2);
    EXPECT_EQ(source.frames[1].screenSize, (IntSize{500, 300}));
    EXPECT_EQ(world.GetTime().FrameCount(), 2);
}

TEST(InputFacadeTest, ScreenSizeIsTheCurrentWorldsInPixels) {
    World world;
    world.MakeCurrent();
    world.SetScreenSize(828, 1792);
    EXPECT_EQ(Input::ScreenSize(), (IntSize{828, 1792}));
}

TEST(InputFacadeTest, WorldWithoutInputModuleReadsAsNoInput) {
    World world;
    world.MakeCurrent();
    // With no module to ask, the facade answers with idle values instead of failing, so game code
    // needs no check of its own.
    EXPECT_FALSE(Input::GetPointerHeld());
    EXPECT_TRUE(Input::Touches().empty());
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
}

TEST(InputFacadeTest, ReadsTheCurrentWorldsModule) {
    World first;
    World second;
    first.AddModule<InputModule>().SetSource(std::make_unique<ScriptedInputSource>()).Press(1, {1, 1});
    // Gets no source on purpose: running a frame must work without one.
    second.AddModule<InputModule>();
    first.Frame(1.0 / 60.0);
    second.Frame(1.0 / 60.0);
    // The press lives in the first world's module and stays invisible until that world is made
    // current.
    EXPECT_FALSE(Input::GetPointerHeld());
    first.MakeCurrent();
    EXPECT_TRUE(Input::GetPointerHeld());
}

} // namespace
