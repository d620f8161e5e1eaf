/*
 * Writes script files into a scratch folder, loads them into a ScriptedInputSource and plays its
 * frames, either into an InputState or as raw events. Load returns a list of errors, empty on
 * success, and one bad entry keeps the whole file from being added. Save returns a single error
 * text, also empty on success. The source remembers which frames it has played, so a later load
 * may add only to frames still to come.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/input/InputScriptFile.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInputSource.h"

using namespace Engine;

namespace {

// The test framework builds a new fixture for each test, so each starts with its own folder and a
// source that has played nothing.
class InputScriptFileTest : public ::testing::Test {
protected:
    InputScriptFileTest() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "input-script-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
        // pattern holds the real path afterwards. A non-fatal failure is used because the fatal
        // assertions return from the function, which a constructor does not allow.
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a scratch folder from " << pattern;
        folder = pattern;
    }
    ~InputScriptFileTest() override {
        std::error_code ignored;
        // The overload with an error code reports failure without throwing a filesystem error,
        // which must not leave a destructor; a folder that cannot be removed does not fail the
        // test.
        std::filesystem::remove_all(folder, ignored);
    }

    std::string Write(const std::string& aText) {
        std::string path = (folder / "script.json").string();
        // The unnamed stream is closed at the end of this statement, so the text is on file before
        // the path is handed to Load. Each call replaces the previous script.
        std::ofstream(path) << aText;
        return path;
    }

    // Plays frames 1..aLast of the source into a state, returning the state after each.
    std::vector<InputState> Play(std::int64_t aLast) {
        std::vector<InputState> states;
        // One state lives through all the frames and is copied after each, so a touch pressed in
        // one frame is still there in the next. The copy for frame f sits at index f - 1.
        InputState state;
        for (std::int64_t f = 1; f <= aLast; ++f) {
            std::vector<InputEvent> events;
            source.CollectEvents({f, {400, 800}}, events);
            // Must come before the frame's events are applied, so that what happened in the last
            // frame is not taken for this one.
            state.BeginFrame();
            for (const InputEvent& e : events) state.Apply(e);
            states.push_back(state);
        }
        return states;
    }

    std::filesystem::path folder;
    ScriptedInputSource source;
};

TEST_F(InputScriptFileTest, LoadsEveryKindOfAction) {
    std::string path = Write(R"({"actions": [
        {"action": "tap", "frame": 1, "at": [10, 20]},
        {"action": "hold", "frames": [2, 4], "at": [30, 40], "touch": 3},
        {"action": "drag", "frames": [5, 7], "from": [0, 0], "to": [20, 10]},
        {"action": "press", "frame": 8, "at": [1, 1], "touch": 1},
        {"action": "move", "frame": 9, "at": [2, 3], "touch": 1},
        {"action": "release", "frame": 10, "at": [2, 3], "touch": 1},
        {"action": "keyDown", "frame": 2, "key": "Escape"},
        {"action": "keyUp", "frame": 3, "key": "Escape"}
    ]})");
    ASSERT_EQ(InputScriptFile::Load(path, source), std::vector<std::string>{});
    std::vector<InputState> s = Play(10);
    // Turns a frame number counted from 1 into an index. The written return type matters: without
    // it the lambda would return a copy of the state.
    auto on = [&](int aFrame) -> const InputState& { return s[static_cast<std::size_t>(aFrame - 1)]; };

    // A tap presses and releases within one frame, so both flags are set together.
    EXPECT_TRUE(on(1).PointerDown() && on(1).PointerUp());
    EXPECT_EQ(on(1).PointerPosition(), Vector2(10, 20));
    EXPECT_EQ(on(2).FindTouch(3)->phase, TouchPhase::Began);
    // The hold covers frames 2 to 4: it presses in the first, stays still in between and releases
    // in the last.
    EXPECT_EQ(on(3).FindTouch(3)->phase, TouchPhase::Stationary);
    EXPECT_EQ(on(4).FindTouch(3)->phase, TouchPhase::Ended);
    EXPECT_TRUE(on(2).KeyDown(Key::Escape));
    EXPECT_TRUE(on(3).KeyUp(Key::Escape));
    // The drag goes from (0, 0) in frame 5 to (20, 10) in frame 7, so frame 6 is halfway, at (10,
    // 5). Its entry names no touch, which gives it id 0.
    EXPECT_EQ(on(6).FindTouch(0)->position, Vector2(10, 5));
    EXPECT_EQ(on(7).FindTouch(0)->phase, TouchPhase::Ended);
    // The press was at (1, 1) and the move goes to (2, 3), so the difference is (1, 2).
    EXPECT_EQ(on(9).FindTouch(1)->delta, Vector2(1, 2));
    EXPECT_EQ(on(10).FindTouch(1)->phase, TouchPhase::Ended);
}

TEST_F(InputScriptFileTest, BadEntriesAreNamedAndNothingIsAdded) {
    struct Case {
        const char* entry;
        const char* expected;  // the error after "file: "
    };
    // Each entry is placed second in its file, hence the index 1 in every message. The expected
    // texts are only the start of the message. The number 1e300 is valid JSON but far beyond the
    // range of a float, so it must be refused as not finite.
    const Case cases[] = {
        {R"({"action": "tap", "at": [1, 2]})", "actions[1] (tap): frame: missing"},
        {R"({"action": "tap", "frame": 0, "at": [1, 2]})", "actions[1] (tap): frame: expected a whole frame number from 1"},
        {R"({"action": "tap", "frame": 2.5, "at": [1, 2]})", "actions[1] (tap): frame: expected a whole frame number"},
        {R"({"action": "tap", "frame": 2, "at": [1]})", "actions[1] (tap): at: expected [x, y] in pixels"},
        {R"({"action": "tap", "frame": 2, "at": ["a", 2]})", "actions[1] (tap): at: expected [x, y] in pixels"},
        {R"({"action": "tap", "frame": 2, "at": [1e300, 2]})", "actions[1] (tap): at: expected [x, y] in pixels, finite"},
        {R"({"action": "tap", "frame": 2, "at": [1, 2], "touch": -1})", "actions[1] (tap): touch: expected a whole touch id"},
        {R"({"action": "tap", "frame": 2, "at": [1, 2], "fram": 3})", "actions[1] (tap): unknown field \"fram\""},
        {R"({"action": "hold", "frames": [5, 5], "at": [1, 2]})", "actions[1] (hold): frames: the last frame (5) must come after the first (5)"},
        {R"({"action": "hold", "frames": 5, "at": [1, 2]})", "actions[1] (hold): frames: expected [first, last]"},
        {R"({"action": "drag", "frames": [3, 6], "from": [1, 2]})", "actions[1] (drag): to: expected [x, y] in pixels"},
        {R"({"action": "keyDown", "frame": 2, "key": "Spacebar"})", "actions[1] (keyDown): key: expected a key name"},
        {R"({"action": "keyUp", "frame": 2, "key": "A", "at": [1, 2]})", "actions[1] (keyUp): unknown field \"at\""},
        {R"({"action": "swipe", "frame": 2})", "actions[1] (swipe): unknown action"},
        {R"({"frame": 2})", "actions[1]: expected an object with an \"action\" name"},
        {R"([1, 2])", "actions[1]: expected an object with an \"action\" name"},
    };
    for (const Case& c : cases) {
        // A good entry first: it must not be added either.
        std::string path = Write(std::string(R"({"actions": [{"action": "tap", "frame": 1, "at": [5, 5]}, )") + c.entry + "]}");
        // All cases load into the same source, so a good entry let through by any of them would
        // show in the playback after the loop.
        std::vector<std::string> errors = InputScriptFile::Load(path, source);
        ASSERT_EQ(errors.size(), 1u) << c.entry;
        EXPECT_TRUE(errors[0].starts_with(path + ": " + c.expected)) << c.entry << "\n  got: " << errors[0];
    }
    // Ten frames go past every frame number that a valid entry here could have used, including the
    // good tap in frame 1.
    for (const InputState& s : Play(10)) EXPECT_TRUE(s.Touches().empty() && !s.PointerUp());
}

TEST_F(InputScriptFileTest, EveryBadEntryIsReported) {
    std::string path = Write(R"({"actions": [
        {"action": "tap", "frame": 1},
        {"action": "tap", "frame": 2, "at": [1, 1]},
        {"action": "keyDown", "frame": 3, "key": "Nope"}
    ]})");
    std::vector<std::string> errors = InputScriptFile::Load(path, source);
    // The sound entry in the middle gives no error but still counts in the numbering, so the bad
    // ones are reported as 0 and 2.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("actions[0] (tap): at:"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("actions[2] (keyDown): key:"), std::string::npos) << errors[1];
}

TEST_F(InputScriptFileTest, BrokenFilesAreReportedWithTheirPath) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The first text breaks off inside the array and fails to parse; the other two are valid JSON
    // of the wrong shape.
    const Case cases[] = {
        {R"({"actions": [)", "invalid JSON"},
        {R"([])", "expected an object with an \"actions\" array"},
        {R"({"actions": {}})", "expected an object with an \"actions\" array"},
    };
    for (const Case& c : cases) {
        std::string path = Write(c.text);
        std::vector<std::string> errors = InputScriptFile::Load(path, source);
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_TRUE(errors[0].starts_with(path + ": ")) << errors[0];
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    }
    // This file was never written, so the error comes from opening it rather than from its
    // content.
    std::vector<std::string> missing = InputScriptFile::Load((folder / "absent.json").string(), source);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].find("absent.json"), std::string::npos) << missing[0];
}

TEST_F(InputScriptFileTest, FramesAlreadyPlayedAreErrors) {
    // Playing an empty source still moves it on: after frame 5 the first frame open to new actions
    // is 6.
    Play(5);
    std::string path = Write(R"({"actions": [{"action": "tap", "frame": 5, "at": [1, 1]}]})");
    std::vector<std::string> errors = InputScriptFile::Load(path, source);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("actions[0] (tap): frame: expected a whole frame number from 6"), std::string::npos)
        << errors[0];
}

} // namespace

namespace {

// Positions are compared exactly, without a tolerance, so digits lost in the saved text are
// noticed. The frame is not part of an event and is compared separately.
bool SameEvent(const InputEvent& a, const InputEvent& b) {
    return a.type == b.type && a.touchId == b.touchId && a.position.x == b.position.x && a.position.y == b.position.y &&
           a.key == b.key;
}

} // namespace

// A saved timeline loads back to the same events on the same frames, positions to the last bit;
// hovers, which have no action, are left out.
TEST_F(InputScriptFileTest, ASavedTimelineLoadsBackEventForEvent) {
    // One third and 2.0e-7 have no exact short decimal form, so they come back unchanged only if
    // enough digits are written. Frames 1 and 3 hold two events each, which also tests that the
    // order within a frame survives.
    std::vector<TimedInputEvent> recorded{
        {1, InputEvent::Press(0, {207.123456f, 448.5f})},  {1, InputEvent::KeyDown(Key::LeftArrow)},
        {2, InputEvent::Hover({5.0f, 6.0f})},              {3, InputEvent::Move(0, {1.0f / 3.0f, 2.0e-7f})},
        {3, InputEvent::Press(2, {10.0f, 11.0f})},         {4, InputEvent::CancelAll()},
        {6, InputEvent::Release(0, {300.25f, 0.0f})},      {9, InputEvent::KeyUp(Key::LeftArrow)},
    };
    std::string path = (folder / "recorded.json").string();
    ASSERT_EQ(InputScriptFile::Save(path, recorded), "");
    // After a successful save the temporary file beside the target must be gone.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    ASSERT_TRUE(InputScriptFile::Load(path, source).empty());

    std::vector<TimedInputEvent> loaded;
    // Events are collected directly, since an InputState would merge them into one result per
    // frame. Frame 10 lies after the last recorded one, so a stray late event would be caught.
    for (std::int64_t f = 1; f <= 10; ++f) {
        std::vector<InputEvent> events;
        source.CollectEvents({f, {400, 800}}, events);
        for (const InputEvent& e : events) loaded.push_back({f, e});
    }
    // Hovers are removed only after saving, so Save has met one; 7 of the 8 events remain to
    // compare.
    std::erase_if(recorded, [](const TimedInputEvent& t) { return t.event.type == InputEvent::Type::Hover; });
    // Fatal on purpose: with unequal lengths the loop below could read past the end of the shorter
    // list.
    ASSERT_EQ(loaded.size(), recorded.size());
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        EXPECT_EQ(loaded[i].frame, recorded[i].frame) << "event " << i;
        EXPECT_TRUE(SameEvent(loaded[i].event, recorded[i].event)) << "event " << i;
    }
}

// A write that cannot happen is reported by path and leaves the earlier file as it was.
TEST_F(InputScriptFileTest, AFailedSaveNamesThePathAndKeepsTheEarlierFile) {
    // The parent folder does not exist, so no file can be created at this path.
    std::string missing = (folder / "no-such-folder" / "run.json").string();
    std::string problem = InputScriptFile::Save(missing, {{1, InputEvent::Press(0, {1, 2})}});
    EXPECT_NE(problem.find(missing), std::string::npos) << problem;

    // The content need not be a valid script; it is only compared after the failed save.
    std::string path = Write("earlier");
    std::filesystem::create_directory(path + ".tmp");  // the temporary file cannot be opened
    EXPECT_FALSE(InputScriptFile::Save(path, {{1, InputEvent::Press(0, {1, 2})}}).empty());
    std::ifstream in(path);
    // The extra parentheses around the first iterator keep this line from being read as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "earlier");
}
