/*
 * Runs the application headless for 90 frames per level and inspects the live world once, from a
 * before-frame hook, at frame 80 or soon after. The hook checks where riders, obstacles, coin
 * clusters and buildings ended up, measuring them against the level's own path. Meanwhile a log
 * sink gathers error entries from the whole run into the fixture, and the test body requires that
 * list to be empty after the run. The sink and the data folder belong to one test and go in
 * TearDown.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/path/PathComponent.h"
#include "engine/path/PathFollower.h"
#include "engine/path/VertexPath.h"
#include "game/race/movement/MoveBase.h"
#include "game/race/stage/StageController.h"
#include "game/race/track/BuildingSectionController.h"
#include "game/race/track/CoinCluster.h"
#include "game/race/track/ObstacleController.h"
#include "game/shell/GameTypes.h"
#include "game/shell/LevelChoice.h"

namespace fs = std::filesystem;

namespace {

// Every T in the world's loaded scenes (inactive objects included).
template <class T>
std::vector<T*> AllLoaded(Engine::World& aWorld) {
    // Inactive objects are searched too, so an obstacle or cluster that is switched off is still
    // checked.
    std::vector<T*> found;
    for (const auto& scene : aWorld.Scenes())
        if (scene->IsLoaded())
            for (Engine::GameObject* root : scene->RootObjects())
                for (T* t : root->GetComponentsInChildren<T>(true)) found.push_back(t);
    return found;
}

// Looks at direct children alone and at their own active flag.
int ActiveChildren(const Engine::Transform& aParent) {
    int active = 0;
    for (const Engine::Transform* child : aParent.Children()) active += child->GetGameObject().ActiveSelf() ? 1 : 0;
    return active;
}

// Each shipped level played from the real main scene, headless, up to the line-up: what the
// level's objects made of themselves once its creation hooks and first frames ran.
class LevelPlayTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        Velqor::RegisterGameTypes();
        // Each level gets its own folder, such as "level-play-Level1", emptied first so that a run
        // doesn't start from data saved by an earlier one.
        dataDir = fs::path(::testing::TempDir()) / (std::string("level-play-") + GetParam());
        fs::remove_all(dataDir);
        // The sink captures this fixture, so it has to be removed before the fixture is destroyed.
        sink = Engine::Log::AddSink([this](const Engine::LogEntry& aEntry) {
            if (aEntry.severity == Engine::LogSeverity::Error) errors.emplace_back(aEntry.text);
        });
    }
    void TearDown() override {
        Engine::Log::RemoveSink(sink);
        fs::remove_all(dataDir);
    }

    fs::path dataDir;
    // The id from AddSink, needed to remove the sink again.
    int sink = 0;
    std::vector<std::string> errors;
};

TEST_P(LevelPlayTest, LoadsBesideTheMainSceneAndSetsItselfUp) {
    std::string level = GetParam();
    Engine::AppOptions options;
    options.appName = "velqor-test";
    options.assetsDir = (fs::path(VELQOR_SOURCE_DIR) / "assets").string();
    options.headless = true;
    // Must stay above the frame at which the hook checks (80), or the checks would not run.
    options.frames = 90;
    // A fixed seed, so that a failure in randomly placed objects can be repeated.
    options.seed = 7;
    options.dataDir = dataDir.string();
    Engine::Application app(options);
    app.SetSetup([&](Engine::World& aWorld) { aWorld.AddModule<Velqor::LevelChoice>(level); });
    bool checked = false;
    // The hook captures locals by reference, which holds because Run() finishes inside this test
    // body.
    app.SetBeforeFrame([&](Engine::World& aWorld) {
        if (checked || aWorld.GetTime().FrameCount() < 80) return;
        // Set before the assertions: a failing ASSERT leaves just this lambda, and without the
        // flag the same failure would repeat in each remaining frame.
        checked = true;
        auto* stage = aWorld.FindObjectOfType<StageController>();
        ASSERT_TRUE(stage) << level << " is not loaded by frame 80";
        Engine::PathComponent* track = stage->levelPath.Get();
        ASSERT_TRUE(track);
        const Engine::VertexPath& path = track->Path();

        // Every rider lined up at the start, each in a lane of its own, on the road.
        std::vector<Engine::GameObject*> riders = Engine::GameObject::FindGameObjectsWithTag("Character");
        EXPECT_EQ(riders.size(), 4u) << "the player and three opponents";
        std::vector<float> lanes;
        for (Engine::GameObject* rider : riders) {
            auto* movement = rider->GetComponentInChildren<MoveBase>(true);
            ASSERT_TRUE(movement) << rider->Name();
            Engine::Vector3 at = movement->GetTransform().Position();
            EXPECT_LT(at.z, 3.0f) << rider->Name() << " is not at the start line";
            // The lane is the sideways offset from the path's first point, so a path need not
            // start at x = 0.
            float lane = at.x - path.GetPointAtDistance(0.0f, Engine::EndOfPathInstruction::Stop).x;
            EXPECT_LE(std::abs(lane), 7.0f) << rider->Name() << " off the road";
            // Each rider is compared with those before it, which covers each pair once: six
            // comparisons for four riders.
            for (float other : lanes) EXPECT_GT(std::abs(other - lane), 1.5f) << rider->Name() << " shares a lane";
            lanes.push_back(lane);
        }
        // Obstacles inside their windows and on the road; one variant of every cluster and building.
        for (ObstacleController* obstacle : AllLoaded<ObstacleController>(aWorld)) {
            auto* follower = obstacle->followerRef.Get();
            ASSERT_TRUE(follower);
            // Distance becomes a percentage of the path, the unit of placingLimits: 175 units
            // along a 700 unit path is 25, inside a window of 20 to 30. The 0.01 below absorbs
            // float rounding.
            float percent = follower->distanceTravelled / path.Length() * 100.0f;
            EXPECT_GE(percent, obstacle->placingLimits.x - 0.01f) << obstacle->GetGameObject().Name();
            EXPECT_LE(percent, obstacle->placingLimits.y + 0.01f) << obstacle->GetGameObject().Name();
            EXPECT_LE(std::abs(obstacle->obstacleHolder->LocalPosition().x), 8.0f);
            // The follower's distance tells where the obstacle should be; comparing with its real
            // position catches one that got a distance but wasn't moved there.
            Engine::Vector3 onPath = path.GetPointAtDistance(follower->distanceTravelled, Engine::EndOfPathInstruction::Stop);
            EXPECT_LT((obstacle->GetTransform().Position() - onPath).Magnitude(), 0.05f) << "not carried to its place";
        }
        for (CoinCluster* cluster : AllLoaded<CoinCluster>(aWorld))
            EXPECT_EQ(ActiveChildren(cluster->GetTransform()), 1) << cluster->GetGameObject().Name();
        for (BuildingSectionController* section : AllLoaded<BuildingSectionController>(aWorld))
            for (const auto& holder : section->modelHolders) EXPECT_EQ(ActiveChildren(*holder), 1);
    });
    app.Run();
    // False when the run ended before frame 80; without this, a hook that checked nothing would
    // pass.
    EXPECT_TRUE(checked);
    EXPECT_TRUE(errors.empty()) << errors.size() << " error(s), first: " << errors.front();
}

// This list is separate from the levels preset, so a new level has to be added here to be played.
INSTANTIATE_TEST_SUITE_P(Levels, LevelPlayTest, ::testing::Values("Level1", "Level2", "Level3", "Level4", "Level5"));

} // namespace
