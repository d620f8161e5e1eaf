/*
 * Exercises level loading from end to end in a real world, with five tiny scenes and two presets
 * written to a temporary directory. LevelManager picks a level by index, name or weighted draw and
 * hands it to the LevelLoader on the same object, whose work advances only as frames are run.
 * Tests therefore register callbacks, ask for a load or unload, and then run frames until a
 * condition holds. The log is captured throughout, because refused or failed requests show up
 * there and not as return values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/ZelEngine.h"
#include "framework/core/ZelEntity.h"
#include "framework/logging/Z.h"
#include "game/shell/GameTypes.h"
#include "game/shell/LevelManager.h"

using namespace Velqor;
namespace fs = std::filesystem;

namespace {

// Owns the world and the files of one test. The loader, manager and resources pointers refer to
// objects that belong to the world.
class LevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes();
        root = fs::path(::testing::TempDir()) / ("levels-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "resources");
        std::string levels;
        for (int i = 0; i < 5; ++i) {
            std::string name = "Level" + std::to_string(i);
            // Each scene holds one entity named after its number, so finding Thing2 proves that
            // Level2 is in the world.
            std::ofstream(root / "scenes" / (name + ".json"))
                << R"({"objects": [{"name": "Stage", "children": [{"name": "Thing)" << i
                << R"(", "components": [{"type": "ZelEntity"}]}]}]})";
            levels += std::string(i ? "," : "") + R"({"sceneName": ")" + name + R"(", "isAllowForRandomSelection": true})";
        }
        std::ofstream(root / "resources" / "LevelsPreset.json") << R"({"type": "LevelsPreset", "levels": [)" << levels << "]}";
        // These entries leave out isAllowForRandomSelection, which counts as not allowed, so the
        // random pool of this preset is empty.
        std::ofstream(root / "resources" / "NoRandom.json")
            << R"({"type": "LevelsPreset", "levels": [{"sceneName": "Level0"}, {"sceneName": "Level1"}]})";

        world.MakeCurrent();
        resources = &world.AddModule<Engine::Resources>(world, root / "resources");
        world.AddModule<Engine::SceneManager>(world, root / "scenes");
        // The engine is static; resetting it before the components are added keeps entities of an
        // earlier test out.
        Zelkit::Core::ZelEngine::Reset();
        auto& game = world.CreateGameObject("Game");
        loader = game.AddComponent<LevelLoader>();
        manager = game.AddComponent<LevelManager>();
        UsePreset("LevelsPreset");

        Engine::Log::SetConsoleEnabled(false);
        // Added after the setup work, so the captured lines come from the test itself.
        sink = Engine::Log::AddSink([this](const Engine::LogEntry& e) { logged.emplace_back(e.text); });
    }
    void TearDown() override {
        Engine::Log::RemoveSink(sink);
        Engine::Log::SetConsoleEnabled(true);
        Zelkit::Core::ZelEngine::Reset();
        fs::remove_all(root);
    }
    // The asset is loaded by hand because no scene file fills the field here. errors[0] is read
    // only when the assertion fails.
    void UsePreset(const std::string& aPath) {
        std::vector<std::string> errors;
        manager->levelsPreset = Engine::AssetRef<LevelsPreset>(aPath, resources->LoadAsset<LevelsPreset>(aPath, errors));
        ASSERT_TRUE(manager->levelsPreset) << errors[0];
    }
    // One fixed step of 1/60 s, which makes 30 frames half a second of game time at normal speed.
    void Frame() { world.Frame(1.0 / 60.0); }
    // Runs frames until the condition holds; false after aLimit frames.
    bool RunUntil(const std::function<bool()>& aDone, int aLimit = 300) {
        for (int i = 0; i < aLimit; ++i) {
            if (aDone()) return true;
            Frame();
        }
        // One more check, so that a condition met by the last frame still counts.
        return aDone();
    }
    bool Logged(const std::string& aText) const {
        for (const auto& line : logged)
            if (line.find(aText) != std::string::npos) return true;
        return false;
    }
    // Being the current scene is not enough: the loader stays busy through the settle delay, and a
    // new request made in that time would be refused.
    bool Loaded(const std::string& aScene) { return loader->HasScene() && loader->CurrentScene() == aScene && !loader->IsBusy(); }

    Engine::World world;
    fs::path root;
    Engine::Resources* resources = nullptr;
    LevelLoader* loader = nullptr;
    LevelManager* manager = nullptr;
    int sink = 0;
    std::vector<std::string> logged;
};

TEST_F(LevelManagerTest, SequenceRunsThroughTheAuthoredLevelsThenGoesRandom) {
    // The start-up and reward-claim rules: index while below N - 1, random from there on.
    int levelIndex = 0;
    std::vector<std::string> played;
    auto next = [&](bool aFirst) {
        // With five levels this is 4, so indexes 0 to 3 are played in order and index 4 is already
        // random.
        const int last = manager->TotalLevels() - 1;
        if (levelIndex < last) aFirst ? manager->LoadLevel(levelIndex) : manager->UnloadCurrentAndLoad(levelIndex);
        else {
            // Pulls the index back to 4 after each increment, so it stays at 4 or 5 however many
            // rounds follow.
            levelIndex = last;
            aFirst ? manager->LoadRandom() : manager->UnloadCurrentAndLoadRandom();
        }
    };
    for (int round = 0; round < 12; ++round) {
        bool ready = false;
        // Registered anew each round and before the load is asked for, since the flag it sets
        // lives for one round only.
        manager->OnLoaded([&] { ready = true; });
        next(round == 0);
        ASSERT_TRUE(RunUntil([&] { return ready; })) << "round " << round;
        played.push_back(loader->CurrentScene());
        ++levelIndex;
    }
    EXPECT_EQ(std::vector<std::string>(played.begin(), played.begin() + 4),
              (std::vector<std::string>{"Level0", "Level1", "Level2", "Level3"}));
    // Starts at 5 because round 4 is the first draw from a fresh pool and may repeat Level3. From
    // then on the previous level has weight 0 and cannot come up again.
    for (std::size_t i = 5; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << "round " << i;
    int levelScenes = 0;  // only the current level stays loaded
    for (const auto& scene : world.Scenes()) levelScenes += scene->Name().rfind("Level", 0) == 0 ? 1 : 0;
    EXPECT_EQ(levelScenes, 1);
    // Twelve levels were loaded, but the history drops the oldest beyond ten.
    EXPECT_EQ(manager->ScenesHistory().size(), 10u);
    EXPECT_EQ(manager->ScenesHistory().back(), played.back());
}

TEST_F(LevelManagerTest, RandomWeightsFollowTheChoices) {
    // Each choice: every weight + 0.05, the chosen one to 0; checked against a model over many draws.
    std::vector<RandomLevelItem> model = manager->InitializeRandomLevels();
    // All five levels allow random selection, so pool positions equal level indexes.
    ASSERT_EQ(model.size(), 5u);
    manager->LoadRandom();  // builds the pool and makes the first choice
    RunUntil([&] { return !loader->IsBusy(); });
    for (int draw = 0; draw < 30; ++draw) {
        const auto& pool = manager->RandomLevels();
        // A choice leaves exactly its own entry at weight 0, which is how the draw made inside
        // LoadRandom can be read back.
        int chosen = -1;
        for (std::size_t i = 0; i < pool.size(); ++i)
            if (pool[i].probability == 0.0f) chosen = static_cast<int>(i);
        ASSERT_GE(chosen, 0);
        // Brings the model level with the choice made by LoadRandom. Later choices are applied at
        // the end of the loop, where the drawn index is known.
        if (draw == 0) {
            for (auto& m : model) m.probability += 0.05f;
            model[chosen].probability = 0.0f;
        }
        // The tolerance allows for float rounding that builds up over the repeated additions of
        // 0.05.
        for (std::size_t i = 0; i < pool.size(); ++i) EXPECT_NEAR(pool[i].probability, model[i].probability, 1e-4f) << i;
        int next = manager->SelectRandomLevel();
        for (auto& m : model) m.probability += 0.05f;
        model[static_cast<std::size_t>(next)].probability = 0.0f;
    }
}

TEST_F(LevelManagerTest, WeightsAfterChoicesABA) {
    // Seeds the engine's generator until three choices go A, B, A, then reads the pool.
    for (std::uint64_t seed = 1; seed < 2000; ++seed) {
        Engine::Random::Seed(seed);
        // A new manager for each seed starts with a new pool, so weights from a failed attempt do
        // not carry over.
        LevelManager& probe = *world.CreateGameObject("Probe").AddComponent<LevelManager>();
        probe.levelsPreset = manager->levelsPreset;
        std::vector<int> choices;
        // Taken while the pool is still empty; as a reference it shows the weights once LoadRandom
        // has filled it.
        auto& pool = probe.RandomLevels();
        probe.LoadRandom();  // builds the pool and makes the first choice (no loader here: nothing loads)
        for (std::size_t i = 0; i < pool.size(); ++i)
            if (pool[i].probability == 0.0f) choices.push_back(static_cast<int>(i));
        choices.push_back(probe.SelectRandomLevel());
        choices.push_back(probe.SelectRandomLevel());
        if (choices.size() == 3 && choices[0] == choices[2] && choices[0] != choices[1]) {
            for (std::size_t i = 0; i < pool.size(); ++i) {
                // Weights start at 1. A is zeroed by the third choice; B is zeroed by the second
                // and gains 0.05 from the third; an entry never chosen gains three times, 1 + 3 *
                // 0.05 = 1.15.
                float expected = int(i) == choices[0] ? 0.0f : int(i) == choices[1] ? 0.05f : 1.15f;
                EXPECT_NEAR(pool[i].probability, expected, 1e-5f) << "entry " << i;
            }
            return;
        }
        // Removes the unsuccessful probe, as up to 1999 of them may be tried.
        world.DestroyImmediate(probe.GetGameObject());
    }
    FAIL() << "no seed gave the choices A, B, A";
}

TEST_F(LevelManagerTest, OutOfBoundsIndexWarnsAndLoadsNothing) {
    bool ready = false;
    manager->OnLoaded([&] { ready = true; });
    // Valid indexes are 0 to 4, so 5 and -1 are the nearest wrong values on either side.
    manager->LoadLevel(5);
    manager->LoadLevel(-1);
    // Half a second is longer than the 0.25 s settle delay, so a load wrongly started would have
    // called back by now.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(Logged("Index of level out of bounds (5)."));
    EXPECT_TRUE(Logged("Index of level out of bounds (-1)."));
    EXPECT_FALSE(ready);
    EXPECT_FALSE(loader->HasScene());
    manager->LoadLevel(1);  // the callback stayed registered
    EXPECT_TRUE(RunUntil([&] { return ready; }));
}

TEST_F(LevelManagerTest, LeavingRunsBeforeTheOldSceneGoesAndReadyAfterTheSettleDelay) {
    std::vector<std::string> events;
    manager->EventFinishLoading.Add([&] { events.push_back("event"); });
    manager->OnLoaded([&] { events.push_back("callback"); });
    manager->LoadLevel(0);
    ASSERT_TRUE(RunUntil([&] { return Loaded("Level0"); }));
    // Both entries are there as soon as the loader is free, so it reports ready before it accepts
    // new work, with the event ahead of the callback.
    EXPECT_EQ(events, (std::vector<std::string>{"event", "callback"}));

    auto* entity = world.Find("Thing0")->GetComponent<Zelkit::Core::ZelEntity>();
    EXPECT_TRUE(entity->IsAddedToEngine());  // the stage's entities joined the engine when it was ready
    bool thingPresentWhenLeaving = false;
    bool entityLeftFirst = false;
    manager->OnUnloaded([&] {
        thingPresentWhenLeaving = world.Find("Thing0") != nullptr;
        // The presence test comes first on purpose: if the old scene were already gone, entity
        // would dangle and must not be read.
        entityLeftFirst = thingPresentWhenLeaving && !entity->IsAddedToEngine();
    });
    double activatedAt = -1.0;
    double readyAt = -1.0;
    manager->OnLoaded([&] { readyAt = world.GetTime().TimeSinceStart(); });
    // At half speed the 0.25 s delay takes about 30 frames where it would take 15, and the frame
    // limit below leaves ample room for it.
    world.GetTime().SetTimeScale(0.5f);  // the settle delay is scaled game time
    manager->UnloadCurrentAndLoad(2);
    ASSERT_TRUE(RunUntil(
        [&] {
            // Notes the first time the new scene's object is seen, which is when the settle delay
            // can begin. The check runs before each frame, so later sightings must not overwrite
            // it.
            if (activatedAt < 0.0 && world.Find("Thing2")) activatedAt = world.GetTime().TimeSinceStart();
            return readyAt >= 0.0;
        },
        600));
    EXPECT_TRUE(thingPresentWhenLeaving);
    EXPECT_TRUE(entityLeftFirst);
    EXPECT_TRUE(world.Find("Thing2")->GetComponent<Zelkit::Core::ZelEntity>()->IsAddedToEngine());
    EXPECT_EQ(world.Find("Thing0"), nullptr);
    EXPECT_GE(readyAt - activatedAt, 0.25 - 1e-6);
    EXPECT_EQ(manager->LastScene(), "Level2");
}

TEST_F(LevelManagerTest, LoaderRoutinesRaiseEventsAndCallbacksInOrder) {
    // Restores the old verbosity when the test ends, also when an ASSERT returns early, as the
    // setting is shared by other tests.
    struct VerboseLog {  // the loader's timing lines are verbose
        Zelkit::Core::Verbosity saved = Zelkit::Core::Z::GetVerbosity();
        VerboseLog() { Zelkit::Core::Z::SetVerbosity(Zelkit::Core::Verbosity::Verbose); }
        ~VerboseLog() { Zelkit::Core::Z::SetVerbosity(saved); }
    } verbose;
    std::vector<std::string> steps;
    auto record = [&](const std::string& aWhat) {
        // The label is captured by value because the delegate outlives the argument it was made
        // from; steps is captured by reference so that all four delegates write to one list.
        return LevelLoader::LevelLoaderDelegate([&steps, aWhat](const std::string& aScene, float aProgress) {
            steps.push_back(aWhat + " " + aScene + " " + std::to_string(aProgress));
        });
    };
    loader->EventBeginLoading.Add(record("begin"));
    loader->EventFinishLoading.Add(record("finish"));
    loader->EventBeginUnloading.Add(record("begin-unload"));
    loader->EventFinishUnloading.Add(record("finish-unload"));
    std::vector<float> loadProgress;
    std::vector<float> unloadProgress;
    loader->EventProcessLoading.Add([&](const std::string&, float p) { loadProgress.push_back(p); });
    loader->EventProcessUnloading.Add([&](const std::string&, float p) { unloadProgress.push_back(p); });
    bool loadedWhenFinished = false;
    // The current scene and the history must already be updated when the finish event is raised,
    // since listeners read them from there.
    loader->EventFinishLoading.Add([&](const std::string&, float) {
        loadedWhenFinished = loader->HasScene() && loader->CurrentScene() == "Level0" && loader->scenesHistory.back() == "Level0";
    });

    loader->OnBeginLoading([&] { steps.push_back("begin-callback"); }).OnFinishLoading([&] { steps.push_back("finish-callback"); });
    loader->LoadScene("Level0");
    ASSERT_TRUE(RunUntil([&] { return Loaded("Level0"); }));
    // The order mirrors itself: a begin callback precedes its event, a finish callback follows it.
    // std::to_string writes six decimals, hence 0.000000 and 1.000000.
    EXPECT_EQ(steps, (std::vector<std::string>{"begin-callback", "begin Level0 0.000000", "finish Level0 1.000000", "finish-callback"}));
    EXPECT_TRUE(loadedWhenFinished);
    ASSERT_GE(loadProgress.size(), 2u);
    EXPECT_EQ(loadProgress.back(), 1.0f);
    // Strictly rising values show that a frame without progress raises no event.
    for (std::size_t i = 1; i < loadProgress.size(); ++i) EXPECT_GT(loadProgress[i], loadProgress[i - 1]) << "only changes are reported";
    EXPECT_TRUE(Logged("Start loading `Level0` scene."));
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const std::string& l) {
        return l.find("Scene `Level0` loaded in ") != std::string::npos && l.find(" ms.") != std::string::npos;
    }));

    steps.clear();
    const double unloadAskedAt = world.GetTime().TimeSinceStart();
    double beganAfter = -1.0;
    bool sceneThereAtBegin = false;
    loader->OnBeginUnloading([&] {
        steps.push_back("begin-unload-callback");
        // Measures the wait between the request and the begin step; it must be at least 0.1 s,
        // with the scene still in place when it ends.
        beganAfter = world.GetTime().TimeSinceStart() - unloadAskedAt;
        sceneThereAtBegin = world.Find("Thing0") != nullptr;
    });
    loader->OnFinishUnloading([&] { steps.push_back("finish-unload-callback"); });
    loader->UnloadScene("Level0");
    ASSERT_TRUE(RunUntil([&] { return !loader->IsBusy(); }));
    EXPECT_EQ(steps, (std::vector<std::string>{"begin-unload-callback", "begin-unload Level0 0.000000", "finish-unload Level0 1.000000",
                                               "finish-unload-callback"}));
    EXPECT_GE(beganAfter, 0.1 - 1e-6);
    EXPECT_TRUE(sceneThereAtBegin);
    ASSERT_FALSE(unloadProgress.empty());
    EXPECT_EQ(unloadProgress.back(), 1.0f);
    EXPECT_FALSE(loader->HasScene());
    EXPECT_EQ(loader->CurrentScene(), "");
    EXPECT_TRUE(Logged("Start unloading `Level0` scene."));
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const std::string& l) {
        std::size_t at = l.find("Scene `Level0` unloaded in ");
        // The two messages differ in spacing: the loading line has a blank before "ms.", the
        // unloading line has none, and this pins that down.
        return at != std::string::npos && l.find("ms.", at) != std::string::npos && l.find(" ms.", at) == std::string::npos;
    }));
}

TEST_F(LevelManagerTest, HistoryKeepsTenAndLastSceneSurvivesAnUnload) {
    for (int i = 0; i < 12; ++i) loader->AddToHistory("S" + std::to_string(i));
    ASSERT_EQ(loader->scenesHistory.size(), 10u);
    // Of S0 to S11 the two oldest are dropped, which leaves S2 to S11.
    EXPECT_EQ(loader->scenesHistory.front(), "S2");
    manager->LoadLevel(3);
    ASSERT_TRUE(RunUntil([&] { return Loaded("Level3"); }));
    manager->UnloadLevel("Level3");
    ASSERT_TRUE(RunUntil([&] { return !loader->HasScene() && !loader->IsBusy(); }));
    // The last scene comes from the history, so it keeps its name although the loader has no
    // current scene any more.
    EXPECT_EQ(manager->LastScene(), "Level3");
    EXPECT_EQ(world.FindScene("Level3"), nullptr);
}

TEST_F(LevelManagerTest, UnknownSceneEndsWithAnErrorAndNoFalseSuccess) {
    bool ready = false;
    bool finished = false;
    manager->OnLoaded([&] { ready = true; });
    loader->EventFinishLoading.Add([&](const std::string&, float) { finished = true; });
    manager->LoadLevel("Nowhere");
    for (int i = 0; i < 30; ++i) Frame();
    // Neither signal may fire for a scene that does not exist. The manager's callback is not used
    // up by the failure, which is why the load of level 0 below sets ready.
    EXPECT_FALSE(ready);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(Logged("Nowhere"));
    EXPECT_FALSE(loader->IsBusy());
    manager->LoadLevel(0);  // the loader is free again
    EXPECT_TRUE(RunUntil([&] { return ready; }));
}

TEST_F(LevelManagerTest, SecondOperationWhileOneIsUnderWayIsRefused) {
    manager->LoadLevel(0);
    // Asked for before any frame has run, so the first load is still under way; the log has to
    // name both the refused scene and the busy one.
    manager->LoadLevel(1);
    EXPECT_TRUE(Logged("`Level1`"));
    EXPECT_TRUE(Logged("`Level0`"));
    ASSERT_TRUE(RunUntil([&] { return Loaded("Level0"); }));
    // A request that was queued and not refused would start once Level0 is done; these frames give
    // it time to show.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(world.FindScene("Level1"), nullptr);
}

TEST_F(LevelManagerTest, ReplacingWithNothingLoadedJustLoads) {
    bool ready = false;
    manager->OnLoaded([&] { ready = true; });
    // There is no scene to unload, so the unload half is skipped and the load must still reach the
    // ready callback.
    manager->UnloadCurrentAndLoad(1);
    ASSERT_TRUE(RunUntil([&] { return ready; }));
    EXPECT_EQ(loader->CurrentScene(), "Level1");
}

TEST_F(LevelManagerTest, UnloadingASceneThatIsNotLoadedLeavesTheLevelAlone) {
    manager->LoadLevel(0);
    ASSERT_TRUE(RunUntil([&] { return Loaded("Level0"); }));
    auto* entity = world.Find("Thing0")->GetComponent<Zelkit::Core::ZelEntity>();
    bool left = false;
    bool began = false;
    // Stays registered past the refused unload and is used up by the real one at the end, so the
    // flag tells the two apart.
    manager->OnUnloaded([&] { left = true; });
    loader->EventBeginUnloading.Add([&](const std::string&, float) { began = true; });
    manager->UnloadLevel("Bogus");
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(Logged("`Bogus`"));
    EXPECT_FALSE(left) << "no leaving step for a scene that is not loaded";
    EXPECT_FALSE(began);
    EXPECT_TRUE(entity->IsAddedToEngine());
    EXPECT_TRUE(Loaded("Level0"));

    manager->UnloadLevel("Level0");  // the real unload still runs the leaving step once
    ASSERT_TRUE(RunUntil([&] { return !loader->HasScene() && !loader->IsBusy(); }));
    EXPECT_TRUE(left);
}

TEST_F(LevelManagerTest, ReplacingWithNothingLoadedLeavesNoLeavingStepArmed) {
    bool ready = false;
    manager->OnLoaded([&] { ready = true; });
    // Nothing is loaded at this point, so no unload takes place. A leaving step prepared here
    // anyway would wait and run during the next, unrelated unload.
    manager->UnloadCurrentAndLoad(1);
    ASSERT_TRUE(RunUntil([&] { return ready; }));
    bool left = false;
    manager->OnUnloaded([&] { left = true; });
    loader->UnloadScene("Level1");  // straight through the loader: no leaving step was asked for
    ASSERT_TRUE(RunUntil([&] { return !loader->HasScene() && !loader->IsBusy(); }));
    EXPECT_FALSE(left);
}

TEST_F(LevelManagerTest, EmptyRandomPoolAssertsAndLoadsNothing) {
    UsePreset("NoRandom");
    manager->LoadRandom();
    // The message alone does not prove that nothing was started, so half a second is run before
    // looking at the loader.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(Logged("No level is allowed for random selection."));
    EXPECT_FALSE(loader->HasScene());
}

TEST_F(LevelManagerTest, MissingPresetAsserts) {
    manager->levelsPreset = {};
    // Without a preset the count is 0 and not an error; asking for a level is what gets logged.
    EXPECT_EQ(manager->TotalLevels(), 0);
    manager->LoadLevel(0);
    EXPECT_TRUE(Logged("LevelsPreset is not setted!"));
}

} // namespace
