// Pool loaders: rows turned into pools a step at a time with progress, both the component (a
// routine of its own) and the scenario system, and their broken-input and interrupted runs.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "framework/pools/ZelPool.h"
#include "framework/pools/ZelPoolLoader.h"
#include "framework/pools/ZelPoolLoaderSystem.h"
#include "tests/framework/pools/PoolTestSupport.h"

namespace ZelkitTests {
namespace {

using Zelkit::Pools::ZelPool;
using Zelkit::Pools::ZelPoolLoader;
using Zelkit::Pools::ZelPoolLoaderSystem;
using Zelkit::Pools::ZelPoolPreset;

// Gives the tests the templates P0 to P8, each with the poolable component, so that a preset can
// name several pools without writing prefabs of its own. Handlers added by MakeLoader write into
// the shared events list, and Frame empties that list, so a test compares one frame's events at a
// time.
class ZelPoolLoaderTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        for (int i = 0; i < 9; ++i) WriteTemplate("P" + std::to_string(i), R"([{"type": "ZelPoolable"}])");
    }

    // A preset file "Presets/<name>" with one row of one copy per template.
    std::string WritePreset(const std::string& aName, const std::vector<std::string>& aTemplates) {
        // Joins one object per template with commas: for P0 and P1 the items array holds two rows,
        // each with initialSize 1. An empty list leaves the text empty and gives "items": [], a
        // valid preset without rows.
        std::string rows;
        for (const std::string& name : aTemplates)
            rows += (rows.empty() ? "" : ", ") + std::string(R"({"prefab": ")") + name + R"(", "initialSize": 1})";
        Write("Presets/" + aName, R"({"type": "ZelPoolPreset", "items": [)" + rows + "]}");
        return "Presets/" + aName;
    }
    static Engine::AssetRef<ZelPoolPreset> Preset(const std::string& aPath) {
        return {aPath, Engine::Resources::Load<ZelPoolPreset>(aPath)};
    }

    // The loader's events as text, one entry per event: "start", "0.5", "complete".
    ZelPoolLoader& MakeLoader(std::vector<std::string> aPresets, int aCountPerStep) {
        ZelPoolLoader& loader = *world.CreateGameObject("Loader").AddComponent<ZelPoolLoader>();
        // An empty path becomes a default-constructed reference, which stands for a slot nobody
        // filled in; any other path is loaded through Resources at once.
        for (const std::string& path : aPresets) loader.pools.push_back(path.empty() ? Engine::AssetRef<ZelPoolPreset>() : Preset(path));
        loader.countPerStep = aCountPerStep;
        loader.EventStart.Add([this](ZelPoolLoader&) { events.push_back("start"); });
        // std::to_string writes six decimals and substr keeps the first five characters, so
        // progress is cut and not rounded: 5 of 7 rows is 0.714286 and is recorded as "0.714".
        loader.EventProcess.Add([this](ZelPoolLoader&, float aProgress) { events.push_back(std::to_string(aProgress).substr(0, 5)); });
        loader.EventComplete.Add([this](ZelPoolLoader&) { events.push_back("complete"); });
        return loader;
    }

    std::vector<std::string> Frame() {
        // Cleared before the frame, so events left from earlier frames can't appear in the result.
        events.clear();
        world.Frame(0.1);
        return events;
    }

    std::vector<std::string> events;
};

// Seven rows at five per frame: the first step takes three rows from First and two from Second and
// reports 5/7, the second takes the last two and reports 7/7. A step is therefore counted in rows
// and runs on across the border between presets.
TEST_F(ZelPoolLoaderTest, ComponentLoadsAStepOfRowsPerFrameAcrossPresets) {
    const std::string first = WritePreset("First", {"P0", "P1", "P2"});
    const std::string second = WritePreset("Second", {"P3", "P4", "P5", "P6"});
    ZelPoolLoader& loader = MakeLoader({first, second}, 5);
    loader.StartLoading();
    EXPECT_TRUE(loader.IsStarted());
    EXPECT_TRUE(ZelPool::GetPoolNames().empty()) << "nothing happens in the frame of the start";
    EXPECT_EQ(Frame(), (std::vector<std::string>{"start", "0.714"}));
    EXPECT_EQ(ZelPool::GetPoolNames(), (std::vector<std::string>{"P0", "P1", "P2", "P3", "P4"}));
    EXPECT_EQ(Frame(), (std::vector<std::string>{"1.000", "complete"}));
    EXPECT_EQ(ZelPool::GetPoolNames().size(), 7u);
    EXPECT_FALSE(loader.IsStarted());
    // A frame after completion must bring no events, which shows that the routine has ended and
    // does not report completion twice.
    EXPECT_TRUE(Frame().empty());

    Engine::GameObject* pools = world.Find("Pools");
    ASSERT_NE(pools, nullptr);
    EXPECT_EQ(pools->GetScene(), loader.GetGameObject().GetScene());
    // The container's Parent is the holder named after the pool, so the object two levels up is
    // the common "Pools" root.
    EXPECT_EQ(ZelPool::GetContainer("P0")->Parent()->Parent(), &pools->GetTransform());
}

TEST_F(ZelPoolLoaderTest, ComponentRunsThroughItsPresetsInSteps) {
    struct Case {
        const char* name;
        // The "-" marker is needed because an empty inner list already means a preset that exists
        // but has no rows.
        std::vector<std::vector<std::string>> presets;  // templates per preset; {"-"}: an unset slot
        int countPerStep;
        std::vector<std::vector<std::string>> frames;   // events of each frame after the start
        const char* warning;
    };
    const Case cases[] = {
        {"one row per step", {{"P0", "P1"}}, 1, {{"start", "0.500"}, {"1.000", "complete"}}, nullptr},
        {"an empty preset between two is passed over", {{"P0"}, {}, {"P1"}}, 1, {{"start", "0.500"}, {"1.000", "complete"}}, nullptr},
        {"presets without rows complete at once", {{}, {}}, 5, {{"start", "1.000", "complete"}}, nullptr},
        {"a step below one row counts as one", {{"P0", "P1"}}, 0, {{"start", "0.500"}, {"1.000", "complete"}},
         "countPerStep 0 is below 1: one row is loaded per frame."},
        {"an unset preset slot counts as empty", {{"P0"}, {"-"}, {"P1"}}, 5, {{"start", "1.000", "complete"}},
         "pools[1] has no preset: skipped."},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the template names P0 and P1, so the pools of the previous case are
        // dropped first.
        ZelPool::Reset();
        std::vector<std::string> paths;
        for (const std::vector<std::string>& templates : c.presets) {
            const bool unset = templates.size() == 1 && templates[0] == "-";
            // The running number gives every written preset its own path, so no case loads a
            // preset written for another one.
            paths.push_back(unset ? std::string() : WritePreset("Run" + std::to_string(run++), templates));
        }
        // Forgets earlier log entries, so an expected warning has to come from this case's own
        // loader.
        entries.clear();
        ZelPoolLoader& loader = MakeLoader(paths, c.countPerStep);
        loader.StartLoading();
        // Progress counts rows and not presets: in the case P0, empty, P1 the total is two, so the
        // first frame reports 0.500 and the empty preset costs no frame.
        for (const std::vector<std::string>& frame : c.frames) EXPECT_EQ(Frame(), frame);
        EXPECT_FALSE(loader.IsStarted());
        if (c.warning != nullptr) {
            EXPECT_TRUE(Logged(c.warning)) << c.warning;
        }
        // Leaves a single loader in the world for the next case; the handlers of both would write
        // into the same events list.
        world.DestroyImmediate(loader.GetGameObject());
    }
}

TEST_F(ZelPoolLoaderTest, ComponentStartsOnItsFirstFrameWhenAsked) {
    ZelPoolLoader& loader = MakeLoader({WritePreset("Start", {"P0"})}, 5);
    // Set after the component was added and still honoured, because the flag is acted on in the
    // first frame.
    loader.loadOnStart = true;
    std::vector<std::string> callbacks;
    loader.OnStart([&](ZelPoolLoader&) { callbacks.push_back("start once"); });
    loader.OnComplete([&](ZelPoolLoader&) { callbacks.push_back("complete once"); });
    EXPECT_TRUE(Frame().empty()) << "the first frame starts it; its work comes the frame after";
    EXPECT_TRUE(loader.IsStarted());
    EXPECT_EQ(Frame(), (std::vector<std::string>{"start", "1.000", "complete"}));
    // The second run goes through start and completion again, yet the callbacks list keeps two
    // entries: OnStart and OnComplete handlers are dropped after one call, unlike those added to
    // the events.
    loader.StartLoading();
    Frame();
    EXPECT_EQ(callbacks, (std::vector<std::string>{"start once", "complete once"}));
    EXPECT_EQ(ZelPool::GetPoolNames(), (std::vector<std::string>{"P0", "P0"})) << "a second run adds its pools again";
}

TEST_F(ZelPoolLoaderTest, ComponentWithoutPresetsDoesNotStart) {
    ZelPoolLoader& loader = MakeLoader({}, 5);
    loader.StartLoading();
    EXPECT_FALSE(loader.IsStarted());
    EXPECT_TRUE(Logged("Nothing for pooling!"));
}

// A run does not survive deactivation. The pool made before it stays, and a later start begins at
// row one, so P0 ends up in the list twice.
TEST_F(ZelPoolLoaderTest, DeactivatedLoaderEndsItsRunAndStartsOverLater) {
    ZelPoolLoader& loader = MakeLoader({WritePreset("Long", {"P0", "P1", "P2"})}, 1);
    loader.StartLoading();
    EXPECT_EQ(Frame(), (std::vector<std::string>{"start", "0.333"}));
    // The stop and its log entry are checked before another frame runs, so they happen inside
    // SetActive.
    loader.GetGameObject().SetActive(false);
    EXPECT_FALSE(loader.IsStarted());
    EXPECT_TRUE(Logged("Loading stopped after 1 of 3 rows: the loader was deactivated."));
    EXPECT_TRUE(Frame().empty());

    entries.clear();
    loader.StartLoading();
    EXPECT_FALSE(loader.IsStarted()) << "an inactive loader cannot start";
    EXPECT_TRUE(Logged("Can't start loading: the loader's object is inactive."));

    // Activation alone does not resume the old run; StartLoading has to be called again.
    loader.GetGameObject().SetActive(true);
    loader.StartLoading();
    EXPECT_EQ(Frame(), (std::vector<std::string>{"start", "0.333"})) << "from the first row again";
    // The second row's frame, 2 of 3, whose events are not compared.
    Frame();
    EXPECT_EQ(Frame(), (std::vector<std::string>{"1.000", "complete"}));
    EXPECT_EQ(ZelPool::GetPoolNames(), (std::vector<std::string>{"P0", "P0", "P1", "P2"}));
}

// The system has no frame of its own: StartLoading raises the start event before it returns, and
// each Execute then loads one step of countPerStep rows.
TEST_F(ZelPoolLoaderTest, SystemStartsAtOnceAndAdvancesWhenExecuted) {
    ZelPoolLoaderSystem system;
    system.countPerStep = 2;
    // A path that can't be loaded is logged and adds no entry, and the call still returns the
    // system so that the chain goes on.
    system.AddPreset(WritePreset("A", {"P0", "P1", "P2"})).AddPreset("Presets/Missing");
    EXPECT_TRUE(Logged("Can't load `Presets/Missing` pool asset!"));
    ASSERT_EQ(system.pools.size(), 1u);

    std::vector<std::string> calls;
    system.EventStart.Add([&](ZelPoolLoaderSystem&) { calls.push_back("start"); });
    system.EventProcess.Add([&](ZelPoolLoaderSystem&, float aProgress) { calls.push_back(std::to_string(aProgress).substr(0, 5)); });
    system.EventComplete.Add([&](ZelPoolLoaderSystem&) { calls.push_back("complete"); });
    system.OnComplete([&](ZelPoolLoaderSystem&) { calls.push_back("complete once"); });
    system.Execute();
    EXPECT_TRUE(calls.empty()) << "not started: nothing";
    system.StartLoading();
    EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
    entries.clear();
    // Refused while a run is in progress: it logs, and the calls compared below hold "start" once.
    system.StartLoading();
    EXPECT_TRUE(Logged("Already started!"));
    system.Execute();
    // Three rows at two per step: the first Execute reports 2/3, cut to "0.666", the second loads
    // the remaining row and completes. Event subscribers are called before the one-shot callback.
    system.Execute();
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "0.666", "1.000", "complete", "complete once"}));
    EXPECT_FALSE(system.IsStarted());

    ZelPoolLoaderSystem empty;
    entries.clear();
    empty.StartLoading();
    EXPECT_TRUE(Logged("Nothig for loading!"));
    EXPECT_FALSE(empty.IsStarted());
}

} // namespace
} // namespace ZelkitTests
