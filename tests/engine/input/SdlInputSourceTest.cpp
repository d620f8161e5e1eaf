/*
 * Checks how SDL events are translated into engine input events: mouse and finger positions, touch
 * ids, key codes and window events. Events go in through HandleEvent, and CollectEvents hands over
 * the translated ones for a frame, given that frame's size in pixels. SDL measures y downwards
 * from the top, the engine upwards from the bottom, so most expected positions are flipped. The
 * fixture applies the result to an InputState, which lets most tests check what a game would see,
 * while two tests look at the conversion alone.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/InputState.h"
#include "engine/input/SdlInputSource.h"

using namespace Engine;

namespace {

// The defaults describe the left button of a real mouse. Passing SDL_TOUCH_MOUSEID as aWhich marks
// an event SDL made up from a touch. The event is zeroed first, so fields not set here have a
// known value.
SDL_Event MouseButton(Uint32 aType, int aX, int aY, Uint32 aWhich = 0, Uint8 aButton = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = aType;
    e.button.which = aWhich;
    e.button.button = aButton;
    e.button.x = aX;
    e.button.y = aY;
    return e;
}

SDL_Event MouseMotion(int aX, int aY, Uint32 aWhich = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = aWhich;
    e.motion.x = aX;
    e.motion.y = aY;
    return e;
}

// Positions are normalised from 0 to 1 with y growing downwards, as SDL delivers them. A test can
// pass another aDevice to give two fingers the same number on different devices.
SDL_Event Finger(Uint32 aType, SDL_FingerID aFinger, float aX, float aY, SDL_TouchID aDevice = 7) {
    SDL_Event e{};
    e.type = aType;
    e.tfinger.touchId = aDevice;
    e.tfinger.fingerId = aFinger;
    e.tfinger.x = aX;
    e.tfinger.y = aY;
    return e;
}

// A nonzero aRepeat marks a key-down that comes from the key being held, not from a new press.
SDL_Event KeyEvent(Uint32 aType, SDL_Keycode aKey, Uint8 aRepeat = 0) {
    SDL_Event e{};
    e.type = aType;
    e.key.keysym.sym = aKey;
    e.key.repeat = aRepeat;
    return e;
}

// For a size change the two data fields carry the new width and height of the window.
SDL_Event WindowEvent(Uint8 aWhat, int aData1 = 0, int aData2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = aWhat;
    e.window.data1 = aData1;
    e.window.data2 = aData2;
    return e;
}

// Feeds SDL events for one frame through the source into an input state.
class SdlInputSourceTest : public ::testing::Test {
protected:
    void Frame(std::initializer_list<SDL_Event> aEvents) {
        for (const SDL_Event& e : aEvents) source.HandleEvent(e);
        std::vector<InputEvent> events;
        // Counts up before use, so the first frame is number 1. The pixel size is passed anew each
        // time, which lets a test change it between frames.
        source.CollectEvents({++frame, pixels}, events);
        state.BeginFrame();
        for (const InputEvent& e : events) state.Apply(e);
    }

    // Starts equal to the window size given to the source, so one window unit is one pixel unless
    // a test changes either.
    IntSize pixels{100, 200};
    SdlInputSource source{IntSize{100, 200}};
    InputState state;
    std::int64_t frame = 0;
};

// The flip happens in window units and the scaling after it. In the last case 200 - 1 - 50 = 149,
// and twice that is 298. Scaling first and flipping within 400 pixels would give 299, and the
// bottom row would land on 1 instead of 0.
TEST(SdlInputSourceConversionTest, MouseOriginIsTheBottomLeftPixel) {
    struct Case {
        IntSize window;
        IntSize pixels;
        int x, y;
        Vector2 expected;
    };
    const Case cases[] = {
        {{100, 200}, {100, 200}, 0, 199, {0, 0}},      // bottom-left
        {{100, 200}, {100, 200}, 0, 0, {0, 199}},      // top-left
        {{100, 200}, {100, 200}, 99, 0, {99, 199}},    // top-right
        {{100, 200}, {100, 200}, 10, 50, {10, 149}},
        {{100, 200}, {200, 400}, 0, 199, {0, 0}},      // high density: still the bottom-left
        {{100, 200}, {200, 400}, 10, 50, {20, 298}},
    };
    for (const Case& c : cases) {
        // A new source for each case, because the window size is set at construction and queued
        // events must not carry over.
        SdlInputSource source(c.window);
        source.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y));
        std::vector<InputEvent> events;
        source.CollectEvents({1, c.pixels}, events);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, InputEvent::Type::Press);
        EXPECT_EQ(events[0].touchId, 0);
        EXPECT_EQ(events[0].position, c.expected)
            << "mouse (" << c.x << ", " << c.y << ") in a " << c.window.width << "x" << c.window.height << " window, "
            << c.pixels.width << "x" << c.pixels.height << " pixels: got (" << events[0].position.x << ", "
            << events[0].position.y << ")";
    }
}

TEST_F(SdlInputSourceTest, MouseButtonIsTouchZeroAndMotionMovesOrHovers) {
    Frame({MouseMotion(20, 30)});
    // Row 30 from the top of a 200 pixel window is 200 - 1 - 30 = 169 from the bottom.
    EXPECT_EQ(state.PointerPosition(), Vector2(20, 169));
    EXPECT_FALSE(state.PointerHeld());

    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 20, 30), MouseMotion(25, 30)});
    EXPECT_TRUE(state.PointerDown());
    ASSERT_NE(state.FindTouch(0), nullptr);
    // With the button down, the same kind of motion event moves touch 0 instead of hovering.
    EXPECT_EQ(state.FindTouch(0)->position, Vector2(25, 169));

    Frame({MouseButton(SDL_MOUSEBUTTONUP, 25, 40)});
    EXPECT_TRUE(state.PointerUp());
    EXPECT_EQ(state.PointerPosition(), Vector2(25, 159));
}

TEST_F(SdlInputSourceTest, OtherButtonsAndMouseCopiesOfTouchesAreIgnored) {
    // Each event must be dropped for its own reason: a button other than the left, a mouse press
    // and a mouse motion copied from a touch, and a finger copied from the mouse. Accepting the
    // copies would count one physical press twice.
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT),
           MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID), MouseMotion(60, 60, SDL_TOUCH_MOUSEID),
           Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)});
    EXPECT_FALSE(state.PointerDown());
    EXPECT_TRUE(state.Touches().empty());
    // The copied motion must not act as a hover either, or the pointer would have moved.
    EXPECT_EQ(state.PointerPosition(), Vector2::Zero());
}

TEST_F(SdlInputSourceTest, FingersUseNormalisedPositionsTimesPixelsFromTheBottom) {
    // x is 0.25 * 100 = 25 and y is (1 - 0.75) * 200 = 50. Unlike the mouse there is no minus one,
    // since these are fractions of the screen and not pixel rows. Finger 42 becomes touch 1, as 0
    // belongs to the mouse.
    Frame({Finger(SDL_FINGERDOWN, 42, 0.25f, 0.75f)});
    ASSERT_NE(state.FindTouch(1), nullptr);
    EXPECT_FLOAT_EQ(state.FindTouch(1)->position.x, 25.0f);
    EXPECT_FLOAT_EQ(state.FindTouch(1)->position.y, 50.0f);
    EXPECT_TRUE(state.PointerDown());
}

TEST_F(SdlInputSourceTest, FingersGetStableIdsFromOneAndFreedIdsAreReused) {
    // Fingers are told apart by device and number together, so a finger number already used on one
    // device can appear on another without clashing.
    Frame({Finger(SDL_FINGERDOWN, 900, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 901, 0.2f, 0.2f),
           Finger(SDL_FINGERDOWN, 5, 0.3f, 0.3f, 8)});  // same finger number on another device
    ASSERT_EQ(state.Touches().size(), 3u);
    EXPECT_EQ(state.Touches()[0].id, 1);
    EXPECT_EQ(state.Touches()[1].id, 2);
    EXPECT_EQ(state.Touches()[2].id, 3);

    Frame({Finger(SDL_FINGERUP, 900, 0.1f, 0.1f), Finger(SDL_FINGERMOTION, 901, 0.5f, 0.2f)});
    EXPECT_EQ(state.FindTouch(1)->phase, TouchPhase::Ended);
    EXPECT_EQ(state.FindTouch(2)->phase, TouchPhase::Moved);
    // From 0.2 to 0.5 of a width of 100 pixels.
    EXPECT_FLOAT_EQ(state.FindTouch(2)->delta.x, 30.0f);
    EXPECT_EQ(state.FindTouch(3)->phase, TouchPhase::Stationary);

    // The new finger takes the lowest free id; the others keep theirs.
    Frame({Finger(SDL_FINGERDOWN, 902, 0.9f, 0.9f), Finger(SDL_FINGERMOTION, 5, 0.4f, 0.3f, 8)});
    ASSERT_NE(state.FindTouch(1), nullptr);
    EXPECT_EQ(state.FindTouch(1)->phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(state.FindTouch(1)->position.x, 90.0f);
    EXPECT_EQ(state.FindTouch(3)->phase, TouchPhase::Moved);

    // An unknown finger lifting or moving is not a touch.
    Frame({Finger(SDL_FINGERUP, 12345, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 777, 0.5f, 0.5f)});
    // The count stays at the three live touches: 1, 2 and 3.
    EXPECT_EQ(state.Touches().size(), 3u);
}

TEST_F(SdlInputSourceTest, KeysMapAndRepeatsAreNotPresses) {
    Frame({KeyEvent(SDL_KEYDOWN, SDLK_SPACE), KeyEvent(SDL_KEYDOWN, SDLK_z)});
    EXPECT_TRUE(state.KeyDown(Key::Space));
    EXPECT_TRUE(state.KeyDown(Key::Z));

    // The repeat arrives after the key-up. Taken as a press, it would leave the key held with
    // nobody touching it.
    Frame({KeyEvent(SDL_KEYUP, SDLK_SPACE), KeyEvent(SDL_KEYDOWN, SDLK_SPACE, 1)});
    EXPECT_TRUE(state.KeyUp(Key::Space));
    EXPECT_FALSE(state.KeyHeld(Key::Space));
    EXPECT_FALSE(state.KeyDown(Key::Space));
}

TEST(SdlInputSourceKeyTest, KeyCodesMapToKeys) {
    struct Case {
        SDL_Keycode code;
        // Empty when the engine has no key for the code, as for F13 or left shift below.
        std::optional<Key> key;
    };
    // Two codes may share one key: the keypad's enter counts as Return. The rest samples letters,
    // digits, arrows and function keys, with F12 and F13 on either side of the upper limit.
    const Case cases[] = {
        {SDLK_SPACE, Key::Space},     {SDLK_ESCAPE, Key::Escape}, {SDLK_RETURN, Key::Return},
        {SDLK_KP_ENTER, Key::Return}, {SDLK_LEFT, Key::LeftArrow}, {SDLK_RIGHT, Key::RightArrow},
        {SDLK_UP, Key::UpArrow},      {SDLK_DOWN, Key::DownArrow}, {SDLK_a, Key::A},
        {SDLK_m, Key::M},             {SDLK_z, Key::Z},            {SDLK_0, Key::Digit0},
        {SDLK_7, Key::Digit7},        {SDLK_9, Key::Digit9},       {SDLK_F1, Key::F1},
        {SDLK_F10, Key::F10},         {SDLK_F12, Key::F12},        {SDLK_F13, std::nullopt},
        {SDLK_LSHIFT, std::nullopt},  {SDLK_BACKQUOTE, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlInputSource::KeyFromSdl(c.code), c.key) << SDL_GetKeyName(c.code);
}

TEST_F(SdlInputSourceTest, FocusLossCancelsTouchesAndReleasesKeys) {
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1), Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f),
           KeyEvent(SDL_KEYDOWN, SDLK_LEFT)});
    // Losing focus acts like a cancel: the mouse's touch 0 and the finger's touch 1 are both
    // cancelled, and the held arrow key comes up.
    Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_FALSE(state.PointerHeld());
    EXPECT_FALSE(state.PointerUp()) << "switching windows is not a release";
    EXPECT_TRUE(state.KeyUp(Key::LeftArrow));
    ASSERT_EQ(state.Touches().size(), 2u);
    for (const Touch& t : state.Touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled) << "touch " << t.id;

    // The source forgot them too: the same finger and the mouse start afresh.
    Frame({Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1)});
    // Getting id 1 again shows that the finger's old id was given back when focus was lost.
    EXPECT_EQ(state.FindTouch(1)->phase, TouchPhase::Began);
    EXPECT_EQ(state.FindTouch(0)->phase, TouchPhase::Began);
}

TEST_F(SdlInputSourceTest, ResizeChangesTheConversion) {
    // The resized window is 150x50 for 300x100 pixels, a factor of 2. So x is 10 * 2 = 20, and row
    // 49 is the bottom one, giving 0. Still using the old 100x200 window, the result would be (30,
    // 75).
    pixels = {300, 100};
    Frame({WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 150, 50), MouseMotion(10, 49)});
    EXPECT_EQ(state.PointerPosition(), Vector2(20, 0));
}

} // namespace
