// State machines: an agent built from its preset (states as child objects, transitions, the
// default), switching by transition or by force, and states left out, removed or cleared.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "framework/fsm/FsmComponents.h"
#include "framework/fsm/ZelFsmAgent.h"
#include "framework/fsm/ZelFsmState.h"
#include "tests/framework/logging/LogCapture.h"

namespace ZelkitTests {
namespace {

using Zelkit::Fsm::ZelFsmAgent;
using Zelkit::Fsm::ZelFsmPreset;
using Zelkit::Fsm::ZelFsmState;

// Shared by all recording states, so that one list shows the order of calls across different
// states. It outlives each test, which is why SetUp empties it.
std::vector<std::string> calls;

// Records every call as "<object name>:<call>".
class RecordingState : public ZelFsmState {
public:
    // The agent's name is recorded as well, so a test can tell which object was handed to the
    // state.
    void Create(Engine::GameObject& aAgent) override { calls.push_back(GetGameObject().Name() + ":Create(" + aAgent.Name() + ")"); }
    void Enter() override { calls.push_back(GetGameObject().Name() + ":Enter"); }
    void Execute() override { calls.push_back(GetGameObject().Name() + ":Execute"); }
    void Exit() override { calls.push_back(GetGameObject().Name() + ":Exit"); }
};

// Gives each test its own asset folder and world, and checks results through two records: the
// state calls in `calls` and the log entries that LogCapture gathers.
class ZelFsmAgentTest : public LogCapture {
protected:
    // Component types are registered before anything is loaded, since the "State" template names
    // RecordingState by its type name. The two templates written here are the ones every preset in
    // these tests refers to.
    void SetUp() override {
        LogCapture::SetUp();
        Zelkit::Fsm::RegisterFsmTypes();
        Engine::ComponentRegistry::Instance().Register<RecordingState>();
        calls.clear();
        // The process id and the test name together make the folder unique, so tests can run in
        // parallel without sharing files.
        folder = std::filesystem::temp_directory_path() /
                 ("zelkit-fsm-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // MakeAgent loads presets through the static Resources::Load, which is handed no world, so
        // this world is made current first.
        world.MakeCurrent();
        world.AddModule<Engine::Resources>(world, folder);
        Write("State", R"({"objects": [{"name": "State", "components": [{"type": "RecordingState"}]}]})");
        Write("NoState", R"({"objects": [{"name": "NoState"}]})");
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        LogCapture::TearDown();
    }

    void Write(const std::string& aPath, const std::string& aText) { std::ofstream(folder / (aPath + ".json")) << aText; }

    // An agent on a new object, built from a preset file holding aStates and aTransitions (JSON).
    ZelFsmAgent& MakeAgent(const std::string& aStates, const std::string& aTransitions, bool aDebugLog = true) {
        // Each call uses a new path (Preset0, Preset1 and so on), so a test that builds several
        // agents can't get the preset of an earlier one.
        const std::string path = "Preset" + std::to_string(presets++);
        Write(path, R"({"type": "ZelFsmPreset", "states": )" + aStates + R"(, "transitions": )" + aTransitions + "}");
        Engine::GameObject& object = world.CreateGameObject("Agent");
        // The object is inactive while the component is added, because on an active object the
        // agent looks for its preset at once, as the missing preset test shows. Activating it
        // after the fields are set builds the machine from them.
        object.SetActive(false);
        ZelFsmAgent& agent = *object.AddComponent<ZelFsmAgent>();
        agent.finiteStateMachinePreset = {path, Engine::Resources::Load<ZelFsmPreset>(path)};
        agent.debugLog = aDebugLog;
        object.SetActive(true);
        return agent;
    }
    // Joins state objects into a JSON array: kA and kB give "[{...}, {...}]", and an empty list
    // gives "[]". The separator goes before each item except the first, as `text` is still empty
    // there.
    static std::string States(std::initializer_list<const char*> aStates) {
        std::string text;
        for (const char* state : aStates) text += (text.empty() ? "" : ", ") + std::string(state);
        return "[" + text + "]";
    }

    // Matches part of an entry, so tests need not repeat any prefix of the message. It searches
    // everything captured since `entries` was last emptied, which matters when two steps expect
    // the same text.
    bool Logged(const std::string& aText) const {
        for (const CapturedEntry& entry : entries)
            if (entry.text.find(aText) != std::string::npos) return true;
        return false;
    }
    // Reads the object's own active flag. The index must belong to an existing state, since the
    // result of State is dereferenced unchecked.
    static bool Active(ZelFsmAgent& aAgent, int aIndex) { return aAgent.State(aIndex)->GetGameObject().ActiveSelf(); }

    std::filesystem::path folder;
    Engine::World world;
    int presets = 0;
};

// Only kA is marked default, so a list without it starts with no current state unless another
// entry sets isDefault.
constexpr const char* kA = R"({"name": "A", "prefab": "State", "isDefault": true})";
constexpr const char* kB = R"({"name": "B", "prefab": "State"})";
constexpr const char* kC = R"({"name": "C", "prefab": "State"})";

TEST_F(ZelFsmAgentTest, StartsInTheDefaultStateAndSwitchesAlongTransitions) {
    ZelFsmAgent& agent = MakeAgent(States({kA, kB}), R"([{"fromStateIndex": 0, "toStateIndex": 1}])");
    ASSERT_EQ(agent.StateCount(), 2);
    EXPECT_EQ(agent.State(0)->GetGameObject().Name(), "A");
    EXPECT_EQ(agent.State(0)->GetTransform().Parent(), &agent.GetTransform());
    // The default state is entered as soon as it is built, before B is created, so an Enter that
    // runs during the build can't count on later states being there.
    EXPECT_EQ(calls, (std::vector<std::string>{"A:Create(Agent)", "A:Enter", "B:Create(Agent)"}));
    EXPECT_EQ(agent.CurrentStateIndex(), 0);
    EXPECT_EQ(agent.DefaultStateIndex(), 0);
    EXPECT_TRUE(Active(agent, 0));
    EXPECT_FALSE(Active(agent, 1));

    calls.clear();
    // One frame runs Execute on the current state alone; B stays silent.
    world.Frame(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A:Execute"}));

    calls.clear();
    EXPECT_TRUE(agent.PerformState(1));
    EXPECT_EQ(calls, (std::vector<std::string>{"A:Exit", "B:Enter"}));
    EXPECT_FALSE(Active(agent, 0));
    EXPECT_TRUE(Active(agent, 1));
    EXPECT_EQ(agent.CurrentState(), agent.State(1));

    calls.clear();
    // The preset allows 0 to 1 and not the way back. A refused switch must leave the current state
    // untouched, so not even Exit may be recorded.
    EXPECT_FALSE(agent.PerformState(0));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Logged("Can't find transition from `B` to `A` state!"));
    // The second argument skips the transition check, so the same switch now succeeds.
    EXPECT_TRUE(agent.PerformState(0, true)) << "forced, without a transition";
    EXPECT_EQ(agent.CurrentStateIndex(), 0);
}

TEST_F(ZelFsmAgentTest, WithoutADefaultNothingRunsUntilAForcedSwitch) {
    ZelFsmAgent& agent = MakeAgent(States({kB, kC}), "[]");
    EXPECT_EQ(agent.CurrentStateIndex(), -1);
    EXPECT_EQ(agent.DefaultStateIndex(), -1);
    calls.clear();
    world.Frame(0.1);
    EXPECT_TRUE(calls.empty());
    // With the current index at -1 there is no state a transition could start from, so an ordinary
    // switch can't succeed; forcing is the way in.
    EXPECT_FALSE(agent.PerformState(1)) << "no transition from no state";
    EXPECT_TRUE(agent.PerformState(1, true));
    // C:Enter stands alone because there was no state to exit.
    EXPECT_EQ(calls, (std::vector<std::string>{"C:Enter"}));
}

TEST_F(ZelFsmAgentTest, MissingPresetLeavesAnEmptyMachine) {
    Engine::GameObject& object = world.CreateGameObject("Lonely");
    // Added to an active object, so the search for the preset happens inside AddComponent and the
    // message is there on the next line.
    ZelFsmAgent& agent = *object.AddComponent<ZelFsmAgent>();
    EXPECT_TRUE(Logged("ZelFsmAgent `Lonely` have no FSM preset."));
    EXPECT_EQ(agent.StateCount(), 0);
    EXPECT_EQ(agent.CurrentStateIndex(), -1);
}

// Leaving a state out shifts the agent indices of the states after it. Transitions and the default
// are written with preset indices, so they have to be mapped to the new ones or they would point
// at the wrong states.
TEST_F(ZelFsmAgentTest, StatesLeftOutOfThePresetKeepTransitionsAndDefaultOnTheirStates) {
    struct Case {
        const char* name;
        std::string states;
        std::string transitions;
        std::vector<std::string> built;      // names by agent index
        int current;
        std::vector<std::pair<int, int>> pairs;
        const char* assertion;
    };
    // In the first case X is dropped, so B moves from 1 to 0 and C from 2 to 1. The transition 1
    // to 2 becomes 0 to 1, while 0 to 1 touched X and goes with it. When the default itself is
    // left out, no other state takes its place and the current index stays -1.
    const Case cases[] = {
        {"a state without a template before the default",
         States({R"({"name": "X"})", R"({"name": "B", "prefab": "State", "isDefault": true})", kC}),
         R"([{"fromStateIndex": 1, "toStateIndex": 2}, {"fromStateIndex": 0, "toStateIndex": 1}])", {"B", "C"}, 0, {{0, 1}},
         "have no state prefab for `X` state!"},
        {"a template without a state behaviour",
         States({kA, R"({"name": "Y", "prefab": "NoState"})", kC}),
         R"([{"fromStateIndex": 0, "toStateIndex": 2}, {"fromStateIndex": 1, "toStateIndex": 2}])", {"A", "C"}, 0, {{0, 1}},
         "the state object `Y` have no `ZelFsmState` component!"},
        {"the default left out", States({R"({"name": "X", "isDefault": true})", kB}), "[]", {"B"}, -1, {},
         "have no state prefab for `X` state!"},
        {"a transition outside the preset", States({kA, kB}), R"([{"fromStateIndex": 0, "toStateIndex": 5}])", {"A", "B"}, 0, {},
         "have a transition from 0 to 5 outside its 2 states!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two cases expect the same message about `X`, so entries of an earlier case must go or
        // they would satisfy a later one.
        entries.clear();
        ZelFsmAgent& agent = MakeAgent(c.states, c.transitions);
        std::vector<std::string> built;
        for (int i = 0; i < agent.StateCount(); ++i) built.push_back(agent.State(i)->GetGameObject().Name());
        EXPECT_EQ(built, c.built);
        EXPECT_EQ(agent.CurrentStateIndex(), c.current);
        std::vector<std::pair<int, int>> pairs;
        for (const ZelFsmAgent::Pair& pair : agent.Transitions()) pairs.emplace_back(pair.from, pair.to);
        EXPECT_EQ(pairs, c.pairs);
        EXPECT_TRUE(Logged(c.assertion));
        EXPECT_EQ(agent.GetTransform().Children().size(), c.built.size()) << "no object is left for a state left out";
        world.Frame(0.1);  // runs without a current state where there is none
    }
}

TEST_F(ZelFsmAgentTest, OnlyTheFirstOfSeveralDefaultStatesIsEntered) {
    // The order gives kB index 0, kA index 1 and D index 2, so the first default is not the first
    // state and index 0 can't pass by accident.
    ZelFsmAgent& agent = MakeAgent(States({kB, kA, R"({"name": "D", "prefab": "State", "isDefault": true})"}), "[]");
    EXPECT_EQ(agent.CurrentStateIndex(), 1);
    EXPECT_EQ(agent.DefaultStateIndex(), 1);
    EXPECT_TRUE(Active(agent, 1));
    EXPECT_FALSE(Active(agent, 2));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "D:Enter"), 0);
    EXPECT_TRUE(Logged("the state `D` is marked default too; `A` is the one entered."));

    calls.clear();
    // B is already in the machine, so the call is refused even though it asks for a default. The
    // A:Exit expected further down shows that A stayed current.
    agent.AddState(agent.State(0), true);
    EXPECT_TRUE(Logged("Can't to add state `B` because it is already exists!"));
    RecordingState* extra = world.CreateGameObject("E", &agent.GetTransform()).AddComponent<RecordingState>();
    calls.clear();
    agent.AddState(extra, true);
    // Adding a state as default at run time switches to it at once, unlike a second default in a
    // preset. The exact list also shows that AddState makes no Create call of its own.
    EXPECT_EQ(calls, (std::vector<std::string>{"A:Exit", "E:Enter"})) << "the state current before is left";
    EXPECT_FALSE(Active(agent, 1));
    EXPECT_EQ(agent.CurrentState(), extra);
}

TEST_F(ZelFsmAgentTest, RemovingStatesRenumbersTheRest) {
    ZelFsmAgent& agent = MakeAgent(States({kA, kB, kC}),
                                   R"([{"fromStateIndex": 0, "toStateIndex": 1}, {"fromStateIndex": 1, "toStateIndex": 2},
                                       {"fromStateIndex": 2, "toStateIndex": 0}])");
    ASSERT_TRUE(agent.PerformState(1));
    ASSERT_TRUE(agent.PerformState(2));
    // The pointer is kept because C's index changes from 2 to 1 once B is removed.
    ZelFsmState* c = agent.State(2);
    agent.RemoveState(agent.State(1));
    ASSERT_EQ(agent.StateCount(), 2);
    EXPECT_EQ(agent.CurrentStateIndex(), 1);
    EXPECT_EQ(agent.CurrentState(), c);
    // Removing index 1 drops 0 to 1 and 1 to 2, which both touch B. The remaining 2 to 0 is
    // renumbered to 1 to 0, and the current index follows C in the same way.
    ASSERT_EQ(agent.Transitions().size(), 1u);
    EXPECT_EQ(agent.Transitions()[0].from, 1);
    EXPECT_EQ(agent.Transitions()[0].to, 0);
    EXPECT_TRUE(agent.PerformState(0)) << "C to A still allowed";
    // Makes C current again for the next step. It has to be forced, as the only transition left
    // leads from C to A.
    ASSERT_TRUE(agent.PerformState(1, true));

    calls.clear();
    // Removing the current state leaves the machine with none and picks no replacement. The
    // default index stays 0 because A comes before the removed state.
    agent.RemoveState(c);
    EXPECT_EQ(agent.CurrentStateIndex(), -1);
    EXPECT_EQ(agent.CurrentState(), nullptr);
    EXPECT_TRUE(agent.Transitions().empty());
    EXPECT_EQ(agent.DefaultStateIndex(), 0);
    world.Frame(0.1);
    EXPECT_TRUE(calls.empty()) << "no Exit for a removed state, and nothing runs afterwards";
    EXPECT_EQ(agent.GetTransform().Children().size(), 1u) << "the removed states' objects are destroyed";

    agent.RemoveState(agent.State(0));
    EXPECT_EQ(agent.DefaultStateIndex(), -1);
}

TEST_F(ZelFsmAgentTest, TransitionsKeepDuplicatesAndRefuseTargetsOutsideTheStates) {
    ZelFsmAgent& agent = MakeAgent(States({kA, kB}), "[]");
    agent.AddTransition(0, 1);
    // A duplicate is logged but still stored, so the list holds two equal pairs. RemoveTransition
    // takes out one at a time, and the pair is allowed until both are gone.
    agent.AddTransition(0, 1);
    EXPECT_TRUE(Logged("Transition from `A` to `B already exists!"));
    EXPECT_EQ(agent.Transitions().size(), 2u);
    agent.RemoveTransition(0, 1);
    EXPECT_TRUE(agent.ContainsTransition(0, 1));
    agent.RemoveTransition(0, 1);
    EXPECT_FALSE(agent.ContainsTransition(0, 1));

    agent.AddTransition(0, 7);
    // AddTransition accepts index 7 without a check, and the message appears only for a repeat,
    // hence the second call.
    agent.AddTransition(0, 7);
    EXPECT_TRUE(Logged("Transition from `A` to `7 already exists!")) << "a missing state is named by its index";
    // The stored transition 0 to 7 doesn't help, since the target must exist. Forcing skips the
    // transition check but not this one, so -1 is refused too.
    EXPECT_FALSE(agent.PerformState(7));
    EXPECT_FALSE(agent.PerformState(-1, true));
    EXPECT_EQ(agent.CurrentStateIndex(), 0);
    EXPECT_TRUE(Active(agent, 0));
}

TEST_F(ZelFsmAgentTest, ClearLeavesNoStatesAndNoDefault) {
    ZelFsmAgent& agent = MakeAgent(States({kA, kB}), R"([{"fromStateIndex": 0, "toStateIndex": 1}])");
    calls.clear();
    agent.Clear();
    EXPECT_TRUE(calls.empty()) << "no Exit";
    EXPECT_EQ(agent.StateCount(), 0);
    EXPECT_EQ(agent.CurrentStateIndex(), -1);
    EXPECT_EQ(agent.DefaultStateIndex(), -1);
    EXPECT_TRUE(agent.Transitions().empty());
    // A frame on an empty machine must run without a current state. The children are counted after
    // it, so the test doesn't demand that their objects vanish within Clear.
    world.Frame(0.1);
    EXPECT_TRUE(agent.GetTransform().Children().empty());
}

} // namespace
} // namespace ZelkitTests
