/*
 * Pins down how a run of input events becomes the per-frame state that game code polls: pointer
 * and key transitions, plus the list of touches with their phases and deltas. The tests drive one
 * InputState through the fixture's Frame, so each body reads as a timeline. Transitions describe a
 * single frame, while held touches and keys carry over into the next. An empty Frame therefore
 * matters as much as a full one: it shows what expires when no new event arrives.
 */
#include <gtest/gtest.h>

#include "engine/input/InputState.h"

using namespace Engine;

namespace {

// GoogleTest builds a new fixture object for each test, so no touch or key leaks from one timeline
// into another.
class InputStateTest : public ::testing::Test {
protected:
    // Starts a new frame and applies its events in order.
    void Frame(std::initializer_list<InputEvent> aEvents) {
        // Has to come before the events. It drops ended touches and last frame's transitions, so
        // running it after Apply would wipe what the test is about to check.
        state.BeginFrame();
        for (const InputEvent& e : aEvents) state.Apply(e);
    }

    InputState state;
};

TEST_F(InputStateTest, PressAndReleaseInOneFrameReportBothTransitions) {
    Frame({InputEvent::Press(0, {10, 20}), InputEvent::Release(0, {12, 20})});
    EXPECT_TRUE(state.PointerDown());
    EXPECT_TRUE(state.PointerUp());
    EXPECT_FALSE(state.PointerHeld());
    // The release carries a position of its own, and the pointer ends there rather than where the
    // press landed.
    EXPECT_EQ(state.PointerPosition(), Vector2(12, 20));
    // ASSERT instead of EXPECT, because the next lines dereference the pointer and a null would
    // crash the run.
    ASSERT_NE(state.FindTouch(0), nullptr);
    EXPECT_EQ(state.FindTouch(0)->phase, TouchPhase::Ended);
    // A record has one phase, and here it is already Ended. This flag is what still tells a tap
    // inside one frame from the end of an older press.
    EXPECT_TRUE(state.FindTouch(0)->beganThisFrame);

    Frame({});
    EXPECT_FALSE(state.PointerDown());
    EXPECT_FALSE(state.PointerUp());
    EXPECT_EQ(state.FindTouch(0), nullptr);
}

TEST_F(InputStateTest, ReleaseAndPressAgainInOneFrameStaysHeld) {
    Frame({InputEvent::Press(0, {1, 1})});
    Frame({InputEvent::Release(0, {1, 1}), InputEvent::Press(0, {5, 5})});
    EXPECT_TRUE(state.PointerUp());
    EXPECT_TRUE(state.PointerDown());
    EXPECT_TRUE(state.PointerHeld());
    // The ended press keeps its record beside the new one.
    ASSERT_EQ(state.Touches().size(), 2u);
    EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Ended);
    // This press began a frame earlier, so ending now does not count as beginning now.
    EXPECT_FALSE(state.Touches()[0].beganThisFrame);
    EXPECT_EQ(state.Touches()[0].position, Vector2(1, 1));
    EXPECT_EQ(state.Touches()[1].phase, TouchPhase::Began);
    EXPECT_EQ(state.Touches()[1].position, Vector2(5, 5));
    // Both records carry id 0, so comparing addresses is what shows which of them the lookup
    // picked.
    EXPECT_EQ(state.FindTouch(0), &state.Touches()[1]) << "the latest record";

    Frame({});
    ASSERT_EQ(state.Touches().size(), 1u);
    // The ended record has expired and the live one moved up to index 0. With no move this frame,
    // its phase goes from Began to Stationary.
    EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Stationary);
    EXPECT_TRUE(state.PointerHeld());
}

TEST_F(InputStateTest, TwoTapsInOneFrameKeepARecordEach) {
    Frame({InputEvent::Press(0, {1, 1}), InputEvent::Release(0, {1, 1}), InputEvent::Press(0, {5, 5}),
           InputEvent::Release(0, {6, 5})});
    EXPECT_TRUE(state.PointerDown());
    EXPECT_TRUE(state.PointerUp());
    EXPECT_FALSE(state.PointerHeld());
    EXPECT_EQ(state.PointerPosition(), Vector2(6, 5));
    ASSERT_EQ(state.Touches().size(), 2u);
    for (const Touch& t : state.Touches()) {
        EXPECT_EQ(t.phase, TouchPhase::Ended);
        EXPECT_TRUE(t.beganThisFrame);
    }
    EXPECT_EQ(state.Touches()[0].position, Vector2(1, 1));
    EXPECT_EQ(state.Touches()[1].position, Vector2(6, 5));
    // Measured from this record's own press: (6, 5) minus (5, 5). Measured from the first tap at
    // (1, 1) it would be (5, 4).
    EXPECT_EQ(state.Touches()[1].delta, Vector2(1, 0)) << "each record moves on its own";

    Frame({});
    EXPECT_TRUE(state.Touches().empty());
}

TEST_F(InputStateTest, HeldAcrossFramesWithPhasesAndDeltas) {
    Frame({InputEvent::Press(0, {10, 10})});
    EXPECT_TRUE(state.PointerHeld());
    EXPECT_TRUE(state.PointerDown());
    EXPECT_EQ(state.FindTouch(0)->phase, TouchPhase::Began);

    Frame({});
    EXPECT_TRUE(state.PointerHeld());
    EXPECT_FALSE(state.PointerDown());
    EXPECT_EQ(state.FindTouch(0)->phase, TouchPhase::Stationary);
    EXPECT_EQ(state.FindTouch(0)->delta, Vector2::Zero());

    // Two moves in one frame add up to one delta from where the frame started.
    Frame({InputEvent::Move(0, {13, 10}), InputEvent::Move(0, {15, 14})});
    EXPECT_EQ(state.FindTouch(0)->phase, TouchPhase::Moved);
    // The frame started at (10, 10), so the sum is 15 - 10 = 5 and 14 - 10 = 4. The last move
    // alone would give (2, 4).
    EXPECT_EQ(state.FindTouch(0)->delta, Vector2(5, 4));
    EXPECT_EQ(state.PointerPosition(), Vector2(15, 14));

    Frame({});
    EXPECT_EQ(state.FindTouch(0)->phase, TouchPhase::Stationary);
    EXPECT_EQ(state.FindTouch(0)->delta, Vector2::Zero());

    Frame({InputEvent::Release(0, {16, 14})});
    EXPECT_FALSE(state.PointerHeld());
    EXPECT_TRUE(state.PointerUp());
    EXPECT_FALSE(state.PointerDown());
    EXPECT_EQ(state.FindTouch(0)->phase, TouchPhase::Ended);
    // A release can move the touch as well: from (15, 14) to (16, 14). The phase is still Ended,
    // not Moved, so the last step shows only in the delta.
    EXPECT_EQ(state.FindTouch(0)->delta, Vector2(1, 0));
}

TEST_F(InputStateTest, KeyDownAndUpOnlyOnTheirFrames) {
    Frame({InputEvent::KeyDown(Key::Space)});
    EXPECT_TRUE(state.KeyDown(Key::Space));
    EXPECT_TRUE(state.KeyHeld(Key::Space));
    EXPECT_FALSE(state.KeyDown(Key::Return));

    // A repeated down while held is not a new press.
    Frame({InputEvent::KeyDown(Key::Space)});
    EXPECT_FALSE(state.KeyDown(Key::Space));
    EXPECT_TRUE(state.KeyHeld(Key::Space));

    Frame({InputEvent::KeyUp(Key::Space)});
    EXPECT_TRUE(state.KeyUp(Key::Space));
    EXPECT_FALSE(state.KeyHeld(Key::Space));

    Frame({});
    EXPECT_FALSE(state.KeyUp(Key::Space));

    // A key struck and let go inside one frame reports both transitions and is not held, just as a
    // tap does.
    Frame({InputEvent::KeyDown(Key::F12), InputEvent::KeyUp(Key::F12)});
    EXPECT_TRUE(state.KeyDown(Key::F12));
    EXPECT_TRUE(state.KeyUp(Key::F12));
    EXPECT_FALSE(state.KeyHeld(Key::F12));
}

TEST_F(InputStateTest, FirstTouchDownDrivesThePointerUntilItLifts) {
    Frame({InputEvent::Press(1, {10, 10}), InputEvent::Press(2, {50, 50})});
    EXPECT_TRUE(state.PointerDown());
    EXPECT_EQ(state.PointerPosition(), Vector2(10, 10));
    ASSERT_EQ(state.Touches().size(), 2u);
    EXPECT_EQ(state.Touches()[0].id, 1);
    EXPECT_EQ(state.Touches()[1].id, 2);

    // The second finger moving does not move the pointer; lifting it does not release it.
    Frame({InputEvent::Move(2, {60, 60}), InputEvent::Release(2, {60, 60})});
    EXPECT_TRUE(state.PointerHeld());
    EXPECT_FALSE(state.PointerUp());
    EXPECT_EQ(state.PointerPosition(), Vector2(10, 10));

    // The order matters: touch 3 lands while touch 1 still owns the pointer. The pointer then ends
    // where touch 1 lifted and does not jump to touch 3.
    Frame({InputEvent::Press(3, {70, 70}), InputEvent::Release(1, {11, 10})});
    EXPECT_TRUE(state.PointerUp());
    EXPECT_FALSE(state.PointerHeld());
    EXPECT_FALSE(state.PointerDown());  // touch 3 went down while touch 1 still held the pointer
    EXPECT_EQ(state.PointerPosition(), Vector2(11, 10));
    EXPECT_EQ(state.FindTouch(2), nullptr);
    EXPECT_EQ(state.FindTouch(3)->phase, TouchPhase::Began);
}

TEST_F(InputStateTest, HoverMovesThePointerOnlyWhileNothingIsHeld) {
    Frame({InputEvent::Hover({30, 40})});
    EXPECT_EQ(state.PointerPosition(), Vector2(30, 40));
    EXPECT_FALSE(state.PointerHeld());
    EXPECT_TRUE(state.Touches().empty());

    // The press comes first, so the hover that follows finds a held pointer and must not drag it
    // to (90, 90).
    Frame({InputEvent::Press(1, {5, 5}), InputEvent::Hover({90, 90})});
    EXPECT_EQ(state.PointerPosition(), Vector2(5, 5));
}

TEST_F(InputStateTest, EventsForTouchesThatAreNotDownChangeNothing) {
    // Neither id was pressed. Creating a record here would let a stray release look like a pointer
    // release.
    Frame({InputEvent::Move(4, {1, 1}), InputEvent::Release(5, {1, 1})});
    EXPECT_TRUE(state.Touches().empty());
    EXPECT_FALSE(state.PointerUp());
    EXPECT_FALSE(state.PointerHeld());
}

TEST_F(InputStateTest, CancelAllCancelsTouchesAndReleasesKeys) {
    Frame({InputEvent::Press(0, {1, 2}), InputEvent::Press(1, {3, 4}), InputEvent::KeyDown(Key::A)});
    // Touches and keys are treated differently: touches become Canceled without a pointer release,
    // while held keys do report KeyUp.
    Frame({InputEvent::CancelAll()});
    EXPECT_FALSE(state.PointerHeld());
    EXPECT_FALSE(state.PointerUp()) << "a cancelled pointer is not released";
    EXPECT_TRUE(state.KeyUp(Key::A));
    EXPECT_FALSE(state.KeyHeld(Key::A));
    ASSERT_EQ(state.Touches().size(), 2u);
    for (const Touch& t : state.Touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled) << "touch " << t.id;

    // A release the source still sends for a cancelled touch changes nothing.
    Frame({InputEvent::Release(0, {1, 2})});
    EXPECT_TRUE(state.Touches().empty());
    EXPECT_FALSE(state.PointerUp());
}

TEST_F(InputStateTest, CancelAllKeepsWhatWasReleasedBeforeIt) {
    Frame({InputEvent::Press(0, {1, 2})});
    // The cancel reaches only what is still down. The first press has already ended and keeps that
    // phase, the second becomes Canceled, and the up and down transitions seen earlier in the
    // frame stay set.
    Frame({InputEvent::Release(0, {1, 2}), InputEvent::Press(0, {5, 5}), InputEvent::CancelAll()});
    EXPECT_TRUE(state.PointerUp()) << "the real release stands";
    EXPECT_TRUE(state.PointerDown());
    EXPECT_FALSE(state.PointerHeld());
    ASSERT_EQ(state.Touches().size(), 2u);
    EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(state.Touches()[1].phase, TouchPhase::Canceled);
}

} // namespace
