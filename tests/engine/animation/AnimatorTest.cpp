/*
 * Steps an animator through fixed frames and checks its state, its state time and the local
 * position it writes to a Body transform. One controller text serves both the state machine tests,
 * which parse it in memory, and the loading test, which writes it to a scratch folder first. The
 * other groups check the messages for broken controllers and load the game's own files.
 * Throughout, setting a parameter changes no state until the next world frame, whereas Play
 * switches at once. Expected errors are counted through LogCapture, which still records while the
 * console is off.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/render/LogCapture.h"

using namespace Engine;

namespace {

// One step at 60 frames a second, so 30 steps cover the half second of both Land's clip and Jump's
// blend. The frame counts in the tests stay a step or more clear of that boundary, where rounding
// could decide the result.
constexpr double kFrame = 1.0 / 60.0;

// Ride (x = 0) and Fast (x = 2) switch on Speed; Jump (x = 10) comes from any state on a trigger
// with a half-second blend; Land plays once and returns to Ride; Grounded = false leads to Air.
constexpr const char* kController = R"({
  "parameters": [
    {"name": "Speed", "type": "Float"},
    {"name": "Grounded", "type": "Bool", "default": true},
    {"name": "Jump", "type": "Trigger"},
    {"name": "Land", "type": "Trigger"}
  ],
  "states": [
    {"name": "Ride", "clip": {"tracks": [{"target": "Body", "position": {"x": [[0, 0]]}}]},
     "transitions": [{"to": "Fast", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.5}]}]},
    {"name": "Fast", "clip": {"tracks": [{"target": "Body", "position": {"x": [[0, 2]]}}]},
     "transitions": [{"to": "Ride", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.5}]}]},
    {"name": "Jump", "clip": {"tracks": [{"target": "Body", "position": {"x": [[0, 10]]}}]},
     "transitions": [{"to": "Land", "conditions": [{"parameter": "Land", "mode": "Trigger"}]}]},
    {"name": "Land", "clip": {"tracks": [{"target": "Body", "position": {"y": [[0, -1], [0.5, 0]]}}]},
     "transitions": [{"to": "Ride", "exitTime": 1}]},
    {"name": "Air",
     "transitions": [{"to": "Ride", "conditions": [{"parameter": "Grounded", "mode": "Equals", "value": true}]}]}
  ],
  "anyStateTransitions": [
    {"to": "Jump", "blendTime": 0.5, "conditions": [{"parameter": "Jump", "mode": "Trigger"}]},
    {"to": "Air", "conditions": [{"parameter": "Grounded", "mode": "Equals", "value": false}]}
  ]
})";

// Goes through the same two stages for every test: text to JSON, then JSON to controller. It
// returns null when the first stage reports errors, and aErrors then holds only those; otherwise
// the controller parser fills it.
std::shared_ptr<const AnimatorController> ParseController(const std::string& aText, std::vector<std::string>& aErrors) {
    nlohmann::json document;
    aErrors = SceneFile::ParseJson(aText, "Test.json", document);
    if (!aErrors.empty()) return nullptr;
    return AnimatorController::Parse(document, "Test.json", aErrors);
}

class AnimatorTest : public ::testing::Test {
protected:
    // Body is created as a child of Rider because the clips name their target "Body". If the
    // controller fails to parse, the assertion leaves SetUp early and GoogleTest skips the test's
    // body, so no test runs on an animator without a controller.
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        GameObject& rider = world.CreateGameObject("Rider");
        body = &world.CreateGameObject("Body", &rider.GetTransform()).GetTransform();
        animator = rider.AddComponent<Animator>();
        std::vector<std::string> errors;
        auto controller = ParseController(kController, errors);
        ASSERT_TRUE(controller) << (errors.empty() ? "" : errors.front());
        animator->SetController(controller);
    }
    // The console switch is shared by the whole process, so it is put back for the tests that
    // follow. GoogleTest calls TearDown even when SetUp stopped at its assertion.
    void TearDown() override { Log::SetConsoleEnabled(true); }

    void Frames(int aCount) {
        for (int i = 0; i < aCount; ++i) world.Frame(kFrame);
    }

    World world;
    // Both pointers refer to objects made in the world above and are set afresh by SetUp; they are
    // of no use once the world is gone.
    Transform* body = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggersMoveThroughTransitionsAndAreUsedUp) {
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Ride") << "the first state plays when no default is named";

    // Only the Jump state has a transition on Land, so in Ride the trigger finds no taker.
    animator->SetTrigger("Land");
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Ride") << "no transition from Ride uses Land";
    EXPECT_TRUE(animator->GetTrigger("Land")) << "an unused trigger stays set";
    // A Land trigger left set would still be waiting once Jump is entered, and Jump leaves on
    // exactly that trigger.
    animator->ResetTrigger("Land");
    EXPECT_FALSE(animator->GetTrigger("Land"));

    animator->SetTrigger("Jump");
    Frames(1);
    // The name is already that of the destination although the half-second blend has only begun.
    EXPECT_EQ(animator->CurrentStateName(), "Jump");
    EXPECT_FALSE(animator->GetTrigger("Jump")) << "the transition used the trigger up";

    animator->SetTrigger("Land");
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Land");
    // The frame that entered Land left its time at 0, so 20 more frames reach about 0.33 s of the
    // 0.5 s clip. The next 12 bring it to about 0.53 s, past the exit time of 1, which counts in
    // clip lengths and not in seconds.
    Frames(20);
    EXPECT_EQ(animator->CurrentStateName(), "Land") << "waits for its exit time";
    Frames(12);
    EXPECT_EQ(animator->CurrentStateName(), "Ride") << "left at the end of its half-second clip";
}

TEST_F(AnimatorTest, FloatAndBoolConditions) {
    animator->SetFloat("Speed", 1.0f);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Fast");
    // The transitions between Ride and Fast name no blend time, so the new state's position shows
    // in full on the very frame of the switch.
    EXPECT_FLOAT_EQ(body->LocalPosition().x, 2.0f);
    animator->SetFloat("Speed", 0.31f);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Ride");
    EXPECT_FLOAT_EQ(body->LocalPosition().x, 0.0f);

    animator->SetBool("Grounded", false);
    // The first frame enters Air at time 0 and the other nine advance it, which gives 9 steps.
    // Were the any-state transition taken again on each frame while Grounded stays false, the time
    // would remain near 0.
    Frames(10);
    EXPECT_EQ(animator->CurrentStateName(), "Air");
    EXPECT_NEAR(animator->CurrentStateTime(), 9 * kFrame, 1e-4) << "a held bool condition does not restart the state";
    animator->SetBool("Grounded", true);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Ride");
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceWithoutBlend) {
    // Puts the animator in Fast, so that Play has a state to leave that has no transition to Land.
    animator->SetFloat("Speed", 1.0f);
    Frames(3);
    animator->Play("Land");
    EXPECT_EQ(animator->CurrentStateName(), "Land");
    EXPECT_FALSE(animator->IsInTransition());
    // In Fast this value would lead back to Ride. Land has no condition on Speed, so staying in
    // Land shows that Play really left the old state's transitions behind.
    animator->SetFloat("Speed", 0.0f);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Land");
    // Played linearly, one frame lifts y from -1 to about -0.967, well inside the tolerance, while
    // a clip picked up near its end would be close to 0.
    EXPECT_NEAR(body->LocalPosition().y, -1.0f, 0.1f) << "Land's clip plays from its start";

    // Created only now, so the count below covers the unknown state alone.
    LogCapture log;
    animator->Play("Crouch");
    EXPECT_EQ(animator->CurrentStateName(), "Land") << "an unknown state changes nothing";
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("\"Crouch\""), std::string::npos) << log.Errors()[0];
}

// Follows x from Ride's 0 to Jump's 10. The switching frame counts as blend time 0; 15 more frames
// make 0.25 s, half the blend, hence 5. Another 16 make about 0.52 s, so the blend is over and x
// is exactly the clip's value.
TEST_F(AnimatorTest, TransitionBlendsOverItsBlendTime) {
    Frames(1);
    ASSERT_FLOAT_EQ(body->LocalPosition().x, 0.0f);
    animator->SetTrigger("Jump");
    Frames(1);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_NEAR(body->LocalPosition().x, 0.0f, 1e-4f) << "the blend starts from the pose it had";
    Frames(15);
    EXPECT_NEAR(body->LocalPosition().x, 5.0f, 0.01f) << "half-way through a 0.5 s blend";
    EXPECT_TRUE(animator->IsInTransition());
    Frames(16);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(body->LocalPosition().x, 10.0f);
}

TEST_F(AnimatorTest, DisabledAnimatorLeavesItsTransformsAlone) {
    animator->SetFloat("Speed", 1.0f);
    Frames(1);
    animator->SetEnabled(false);
    // Uses values that no clip here produces, so a single write by the disabled animator would
    // show.
    body->SetLocalPosition({3, 4, 5});  // physics moved the body
    animator->SetTrigger("Jump");
    Frames(5);
    EXPECT_EQ(body->LocalPosition(), Vector3(3, 4, 5));
    EXPECT_EQ(animator->CurrentStateName(), "Fast");

    animator->SetEnabled(true);
    animator->Play("Ride");
    // The trigger set while disabled must be cleared before the next frame, or the any-state
    // transition could take the animator to Jump instead of Fast.
    animator->ResetTrigger("Jump");
    Frames(1);
    // Play puts it in Ride, and the one frame that follows already takes the transition to Fast,
    // since Speed is still 1, above the 0.5 threshold.
    EXPECT_EQ(animator->CurrentStateName(), "Fast") << "Speed still asks for Fast";
    EXPECT_FLOAT_EQ(body->LocalPosition().x, 2.0f) << "enabled again, it animates again";
    EXPECT_FLOAT_EQ(body->LocalPosition().y, 0.0f) << "an animated channel's axes without a curve go back to rest";
    EXPECT_FLOAT_EQ(body->LocalPosition().z, 0.0f);
}

TEST_F(AnimatorTest, WrongParameterIsReportedAndIgnored) {
    // Two different mistakes: a name the controller does not have, and a Float used as a trigger.
    // Each must log one error, in call order, and leave the state as it was.
    LogCapture log;
    animator->SetFloat("Spede", 1.0f);
    animator->SetTrigger("Speed");
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Ride");
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find("no parameter named \"Spede\""), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[1].find("is a Float, not a Trigger"), std::string::npos) << log.Errors()[1];
}

// With a length of 2 s, a time of 2.5 s wraps to 0.5 when looping and is held at 2 otherwise.
TEST(AnimationClipTest, LoopingClipWrapsAndAOneShotHolds) {
    AnimationClip clip;
    clip.length = 2.0f;
    clip.loop = true;
    EXPECT_FLOAT_EQ(clip.ClipTime(2.5f), 0.5f);
    clip.loop = false;
    EXPECT_FLOAT_EQ(clip.ClipTime(2.5f), 2.0f);
}

TEST(AnimationClipTest, RotationCurvesTurnPastHalfATurn) {
    AnimationClip clip;
    TransformTrack track;
    // The curve holds an angle in degrees, so 0.75 s gives -270. Interpolating between the two end
    // orientations would show no turn at all, as 0 and -360 degrees are the same orientation.
    track.rotation.axes[0] = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, -360.0f);
    clip.tracks.push_back(track);
    // Sample works on one rest pose and one output pose per track, and this clip has a single
    // track.
    RestPose rest[1];
    LocalPose pose[1];
    clip.Sample(0.75f, rest, pose);
    // Three quarters of a back flip: the up axis points forward.
    Vector3 up = pose[0].rotation * Vector3::Up();
    EXPECT_NEAR(up.z, 1.0f, 1e-4f) << up.x << " " << up.y << " " << up.z;
}

// Broken controllers are refused whole, each problem naming the file, where and the field.
struct BrokenCase {
    // Becomes part of the GoogleTest test name, so it must be unique and made of letters and
    // digits only.
    const char* name;
    // A string and not a pointer, because several cases join their text from pieces at run time.
    std::string text;
    // A fragment to be found anywhere in one of the errors, not the whole message.
    const char* expected;
};

class BrokenControllerTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenControllerTest, IsRefusedWithWhereAndWhat) {
    std::vector<std::string> errors;
    EXPECT_EQ(ParseController(GetParam().text, errors), nullptr);
    ASSERT_FALSE(errors.empty());
    bool found = false;
    // The same error must contain the fragment and start with the file name; two errors that each
    // meet one half do not count.
    for (const auto& e : errors) found = found || (e.find(GetParam().expected) != std::string::npos && e.starts_with("Test.json: "));
    EXPECT_TRUE(found) << "got: " << errors.front();
}

// A piece of JSON, not a document: it goes right after an opening brace, and its trailing comma
// leads on to the states.
constexpr const char* kJumpParameter = R"("parameters": [{"name": "Jump", "type": "Trigger"}, {"name": "Speed", "type": "Float"}],)";

// Each text carries one fault and is otherwise complete, so the expected message cannot be hidden
// by another; the unknown target state, for example, comes with a valid exit time. The 1e300
// threshold is a finite double but lies beyond the largest float, about 3.4e38, so it has to be
// refused before it turns into infinity.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenControllerTest,
    ::testing::Values(
        BrokenCase{"NotJson", R"({"states": [)", "Test.json: (file): invalid JSON"},
        BrokenCase{"NoStates", R"({"parameters": []})", "Test.json: (file): states: missing"},
        BrokenCase{"UnknownTopField", R"({"states": [{"name": "A"}], "layers": []})", "(file): layers: unknown field"},
        BrokenCase{"DuplicateState", R"({"states": [{"name": "A"}, {"name": "A"}]})",
                   "(file): states[1].name: a second state named \"A\""},
        BrokenCase{"TransitionToUnknownState",
                   R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]})",
                   "state \"A\": transitions[0].to: no state named \"B\""},
        BrokenCase{"UnknownParameter",
                   R"({"states": [{"name": "A", "transitions": [{"to": "A",
                      "conditions": [{"parameter": "Jmp", "mode": "Trigger"}]}]}]})",
                   "state \"A\": transitions[0].conditions[0].parameter: no parameter named \"Jmp\""},
        BrokenCase{"ModeDoesNotFitType",
                   (std::string("{") + kJumpParameter + R"("states": [{"name": "A", "transitions": [{"to": "A",
                      "conditions": [{"parameter": "Speed", "mode": "Trigger"}]}]}]})"),
                   "transitions[0].conditions[0].mode: parameter \"Speed\" is a Float, mode Trigger needs a Trigger"},
        BrokenCase{"MissingThreshold",
                   (std::string("{") + kJumpParameter + R"("states": [{"name": "A", "transitions": [{"to": "A",
                      "conditions": [{"parameter": "Speed", "mode": "Greater"}]}]}]})"),
                   "state \"A\": transitions[0].conditions[0].threshold: missing"},
        BrokenCase{"ThresholdBeyondAFloat",
                   (std::string("{") + kJumpParameter + R"("states": [{"name": "A", "transitions": [{"to": "A",
                      "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 1e300}]}]}]})"),
                   "state \"A\": transitions[0].conditions[0].threshold: expected a finite number"},
        BrokenCase{"UnknownMode",
                   (std::string("{") + kJumpParameter + R"("states": [{"name": "A", "transitions": [{"to": "A",
                      "conditions": [{"parameter": "Jump", "mode": "Fired"}]}]}]})"),
                   "conditions[0].mode: \"Fired\" is not one of Trigger, Equals, Greater, Less"},
        BrokenCase{"NegativeBlend",
                   (std::string("{") + kJumpParameter + R"("states": [{"name": "A"}], "anyStateTransitions": [
                      {"to": "A", "blendTime": -1, "conditions": [{"parameter": "Jump", "mode": "Trigger"}]}]})"),
                   "any state: anyStateTransitions[0].blendTime: must not be negative"},
        BrokenCase{"AnyStateWithoutCondition", R"({"states": [{"name": "A"}], "anyStateTransitions": [{"to": "A"}]})",
                   "any state: anyStateTransitions[0]: a transition from any state needs a condition"},
        BrokenCase{"TransitionWithoutCondition", R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
                   "state \"A\": transitions[0]: a transition needs a condition or an exit time"},
        BrokenCase{"BadCurve",
                   R"({"states": [{"name": "A", "clip": {"tracks": [{"target": "Body", "position": {"y": [[0, "high"]]}}]}}]})",
                   "state \"A\": clip.tracks[0].position.y: expected keys"},
        BrokenCase{"UnknownAxis",
                   R"({"states": [{"name": "A", "clip": {"tracks": [{"target": "Body", "position": {"w": [[0, 1]]}}]}}]})",
                   "state \"A\": clip.tracks[0].position.w: unknown field"},
        BrokenCase{"TrackWithoutTarget",
                   R"({"states": [{"name": "A", "clip": {"tracks": [{"position": {"y": [[0, 1]]}}]}}]})",
                   "state \"A\": clip.tracks[0].target: missing"},
        BrokenCase{"TriggerWithDefault", R"({"parameters": [{"name": "Jump", "type": "Trigger", "default": true}],
                      "states": [{"name": "A"}]})",
                   "parameter \"Jump\": parameters[0].default: a trigger has no default"},
        BrokenCase{"UnknownDefaultState", R"({"states": [{"name": "A"}], "defaultState": "B"})",
                   "(file): defaultState: no state named \"B\""}),
    [](const ::testing::TestParamInfo<BrokenCase>& aInfo) { return std::string(aInfo.param.name); });

// A scratch resources folder, removed at the end of the test.
class ScratchResources {
public:
    // mkdtemp replaces the six X characters inside the string itself, so the path is taken from it
    // only after the call. ADD_FAILURE is used because GoogleTest's fatal assertions cannot return
    // from a constructor.
    ScratchResources() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "animator-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a scratch folder";
        _path = pattern;
        std::filesystem::create_directories(_path / "Animators");
    }
    ~ScratchResources() {
        // With an error code the removal reports a file system failure without throwing, which
        // matters in a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything loads it. It creates no folders; only Animators exists beforehand.
    void Write(const std::string& aRelative, const std::string& aText) const {
        std::ofstream(_path / aRelative, std::ios::binary) << aText;
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Builds an animated object from a scene document, as the scene reader does.
Animator* BuildAnimated(World& aWorld, const std::string& aControllerPath) {
    // The JSON library turns a braced list of string-keyed pairs into an object and other lists
    // into arrays. The extra braces around the rider, its component and Body therefore make arrays
    // of one element.
    nlohmann::json scene = {{"objects",
                             {{{"name", "Rider"},
                               {"components", {{{"type", "Animator"}, {"controller", aControllerPath}}}},
                               {"children", {{{"name", "Body"}}}}}}}};
    Scene& target = aWorld.CreateScene("Test", false);
    auto errors = SceneFile::Build(aWorld, target, scene, "Test.scene");
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    // Activated only after the whole tree, Body included, has been built.
    aWorld.ActivateScene(target);
    GameObject* rider = aWorld.Find("Rider");
    // Null when no Rider is found, so callers check the result before using it.
    return rider ? rider->GetComponent<Animator>() : nullptr;
}

class AnimatorLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene text names its component by type, so the type must be registered before a
        // scene is built. Resources is given the scratch folder, against which the controller
        // paths are resolved.
        ComponentRegistry::Instance().Register<Animator>();
        world.AddModule<Resources>(world, scratch.Path());
    }
    // Declared before the world, so it is destroyed after it and the folder outlasts everything
    // that reads from it.
    ScratchResources scratch;
    World world;
};

TEST_F(AnimatorLoadingTest, ReadsItsControllerFromTheResourcesFolder) {
    scratch.Write("Animators/Test.json", kController);
    Animator* animator = BuildAnimated(world, "Animators/Test");
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->Controller(), nullptr);
    // Reaching Jump on the next frame shows that the file's parameters and any-state transitions
    // arrived, not just its first state.
    animator->SetTrigger("Jump");
    world.Frame(kFrame);
    EXPECT_EQ(animator->CurrentStateName(), "Jump");
}

TEST_F(AnimatorLoadingTest, BrokenFileLeavesNoControllerAndNamesTheFile) {
    scratch.Write("Animators/Broken.json",
                  R"({"states": [{"name": "Idle", "transitions": [{"to": "Run", "blendTime": 0.2, "exitTime": 1}]}]})");
    LogCapture log;
    Log::SetConsoleEnabled(false);
    Animator* animator = BuildAnimated(world, "Animators/Broken");
    Log::SetConsoleEnabled(true);
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->Controller(), nullptr) << "nothing is half-loaded";
    ASSERT_EQ(log.Errors().size(), 1u);
    const std::string& error = log.Errors()[0];
    EXPECT_NE(error.find("Broken.json: state \"Idle\": transitions[0].to: no state named \"Run\""), std::string::npos)
        << error;
    // A frame without a controller must pass quietly, with an empty state name.
    world.Frame(kFrame);
    EXPECT_EQ(animator->CurrentStateName(), "");
}

TEST_F(AnimatorLoadingTest, PathLeavingTheResourcesFolderIsRefused) {
    LogCapture log;
    Log::SetConsoleEnabled(false);
    Animator* animator = BuildAnimated(world, "../Animators/Test");
    Log::SetConsoleEnabled(true);
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->Controller(), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    // The message has to quote the ".." itself, which tells a refused path from a file that was
    // merely not found.
    EXPECT_NE(log.Errors()[0].find("\"..\""), std::string::npos) << log.Errors()[0];
}

// The game's rider and board controllers: they load and carry the parameters and states the game uses.
TEST(GameControllersTest, RiderAndBoardControllersLoadAndPlay) {
    const std::filesystem::path folder = std::filesystem::path(VELQOR_SOURCE_DIR) / "assets/resources/Animators";
    std::vector<std::string> errors;
    // Both loads share one error list, so the assertion below can print the first problem of
    // either file.
    auto rider = AnimatorController::Load(folder / "Rider.json", errors);
    auto board = AnimatorController::Load(folder / "Board.json", errors);
    ASSERT_TRUE(rider && board) << (errors.empty() ? "" : errors.front());
    // The lookups return an index, and 0 is a valid one; a negative result means not found.
    for (const char* state : {"Start", "HighStance", "Finish"}) EXPECT_GE(rider->FindState(state), 0) << state;
    for (const char* parameter : {"Speed", "Jump", "BackFlip", "Land"}) EXPECT_GE(rider->FindParameter(parameter), 0);
    for (const char* parameter : {"Turn", "BoardJump", "BoardLand"}) EXPECT_GE(board->FindParameter(parameter), 0);

    World world;
    GameObject& model = world.CreateGameObject("Rider");
    world.CreateGameObject("Body", &model.GetTransform());
    auto* animator = model.AddComponent<Animator>();
    animator->SetController(rider);
    animator->Play("HighStance");
    animator->SetTrigger("Jump");
    world.Frame(kFrame);
    EXPECT_EQ(animator->CurrentStateName(), "Jump");
    // Forty frames are about 0.67 s. No parameter is set in that time, so Jump must pass to Air by
    // itself.
    for (int i = 0; i < 40; ++i) world.Frame(kFrame);
    EXPECT_EQ(animator->CurrentStateName(), "Air");
    animator->SetTrigger("Land");
    for (int i = 0; i < 40; ++i) world.Frame(kFrame);
    EXPECT_EQ(animator->CurrentStateName(), "HighStance") << "landing returns to the riding stance";
}

} // namespace
