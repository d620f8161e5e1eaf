/*
 * Holds the shipped levels to the design rules they share, reading the authored values without
 * playing them. The fixture loads the project settings and the levels preset into a world; the
 * track tests then build each preset level as a dormant scene, measure it and unload it before the
 * next. Two kinds of rule are checked: limits that each level must meet by itself, such as path
 * length or gaps between obstacles, and differences between levels, collected in sets whose size
 * must equal the number of levels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/path/PathComponent.h"
#include "engine/path/PathFollower.h"
#include "engine/path/RoadMeshCreator.h"
#include "engine/path/VertexPath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "game/race/stage/StageController.h"
#include "game/race/track/CoinCluster.h"
#include "game/race/track/HoopController.h"
#include "game/race/track/ObstacleController.h"
#include "game/race/track/WaypointController.h"
#include "game/race/triggers/ObstacleZone.h"
#include "game/shell/GameTypes.h"
#include "game/shell/LevelsPreset.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = fs::path(VELQOR_SOURCE_DIR) / "assets";

// Each level of the shipped preset, built dormant as the asset checker builds it.
class ShippedLevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Velqor::RegisterGameTypes();
        // LoadFromFile returns an error text, so an empty string means success.
        ASSERT_EQ(world.Settings().LoadFromFile((kAssets / "ProjectSettings.json").string()), "");
        // The world owns the module; the fixture keeps a plain pointer to it.
        resources = &world.AddModule<Engine::Resources>(world, kAssets / "resources");
        std::vector<std::string> errors;
        preset = resources->LoadAsset<Velqor::LevelsPreset>("LevelsPreset", errors);
        ASSERT_TRUE(preset) << errors.front();
    }
    // Checks with EXPECT, because ASSERT needs a function returning void. The caller unloads the
    // scene when done with it.
    Engine::Scene& Build(const std::string& aName) {
        nlohmann::json document;
        std::string file = (kAssets / "scenes" / (aName + ".json")).string();
        EXPECT_TRUE(Engine::SceneFile::ReadJson(file, document).empty());
        Engine::Scene& scene = world.CreateScene(aName, false);
        auto errors = Engine::SceneFile::Build(world, scene, document, file);
        EXPECT_TRUE(errors.empty()) << errors.front();
        return scene;
    }
    // Searches one scene, inactive objects included.
    template <class T>
    static std::vector<T*> All(Engine::Scene& aScene) {
        std::vector<T*> found;
        for (Engine::GameObject* root : aScene.RootObjects())
            for (T* t : root->GetComponentsInChildren<T>(true)) found.push_back(t);
        return found;
    }
    // Looks at direct children and returns the first with that name, or null when there is none.
    static Engine::GameObject* Child(Engine::GameObject& aParent, const std::string& aName) {
        for (Engine::Transform* t : aParent.GetTransform().Children())
            if (t->GetGameObject().Name() == aName) return &t->GetGameObject();
        return nullptr;
    }

    // Declared first, so it is destroyed last, after the preset loaded through it.
    Engine::World world;
    Engine::Resources* resources = nullptr;
    std::shared_ptr<Velqor::LevelsPreset> preset;
};

TEST_F(ShippedLevelsTest, FiveLevelsInTheAuthoredSequenceEachMayComeAtRandom) {
    ASSERT_GE(preset->levels.size(), 5u);
    std::set<std::string> names;
    for (const auto& level : preset->levels) {
        names.insert(level.sceneName);
        EXPECT_TRUE(level.isAllowForRandomSelection) << level.sceneName;
    }
    // The set drops repeated names, so the sizes differ as soon as one level appears twice.
    EXPECT_EQ(names.size(), preset->levels.size()) << "a level listed twice";
}

TEST_F(ShippedLevelsTest, PathsRunAlongPlusZWithinFifteenDegreesAndFinishWithRoadPastIt) {
    std::set<float> lengths;
    for (const auto& level : preset->levels) {
        SCOPED_TRACE(level.sceneName);
        Engine::Scene& scene = Build(level.sceneName);
        auto stages = All<StageController>(scene);
        ASSERT_EQ(stages.size(), 1u);
        Engine::PathComponent* track = stages.front()->levelPath.Get();
        ASSERT_TRUE(track);
        const Engine::VertexPath& path = track->Path();
        float length = path.Length();
        EXPECT_GE(length, 600.0f);
        EXPECT_LE(length, 900.0f);
        // Rounded to whole units, so paths of 699.8 and 700.2 count as the same length.
        lengths.insert(std::round(length));
        EXPECT_GE(track->GetGameObject().GetComponent<Engine::RoadMeshCreator>()->RoadWidth(), 16.0f) << "room for the fan-out";

        // The extremes start far outside the expected range, so the first sample replaces them.
        float worstHeading = 0.0f, lowest = 1e9f, highest = -1e9f;
        // One sample per 2 units; the last may fall just short of the end, for example at 700 on a
        // path of 701.
        for (float d = 0.0f; d <= length; d += 2.0f) {
            Engine::Vector3 direction = path.GetDirectionAtDistance(d, Engine::EndOfPathInstruction::Stop);
            // The angle away from +Z in degrees, left and right alike: a direction of x 0.26 and z
            // 0.97 is about 15. The limit below adds half a degree of slack.
            worstHeading = std::max(worstHeading, std::abs(std::atan2(direction.x, direction.z)) * 57.29578f);
            float y = path.GetPointAtDistance(d, Engine::EndOfPathInstruction::Stop).y;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
        EXPECT_LE(worstHeading, 15.5f);
        EXPECT_GE(highest - lowest, 2.5f) << "every level has a hill";
        // A crash volume is for riders off the road: its top stays under the road's lowest stretch.
        auto zones = All<ObstacleZone>(scene);
        EXPECT_FALSE(zones.empty()) << "nothing catches a rider that leaves the road";
        for (auto* zone : zones) {
            auto* box = zone->GetGameObject().GetComponent<Engine::BoxCollider>();
            ASSERT_TRUE(box);
            // The collider's top edge in world height. A zone at y = -10 with centre 0, size 4 and
            // scale 2 tops out at -10 + (0 + 2) * 2 = -6. Rotation isn't considered, so the figure
            // holds for boxes that stand upright.
            float top = zone->GetTransform().Position().y + (box->Center().y + box->Size().y / 2) * zone->GetTransform().LossyScale().y;
            EXPECT_LT(top, lowest - 0.4f) << zone->GetGameObject().Name() << " reaches up to the road";
        }

        Engine::GameObject* stage = &stages.front()->GetGameObject();
        Engine::GameObject* finish = Child(*stage, "Finish");
        ASSERT_TRUE(finish);
        auto* follower = finish->GetComponent<Engine::PathFollower>();
        ASSERT_TRUE(follower);
        // The percentages below are turned into units with this path's length, so the finish has
        // to follow this same path.
        EXPECT_EQ(follower->pathCreator.Get(), track);
        EXPECT_GE(follower->StartPositionPercent(), 85.0f);
        EXPECT_LE(follower->StartPositionPercent(), 90.0f);
        // This can be stricter than the 90 % limit: on a 700 unit path a finish at 85 % leaves 105
        // units and passes, while one at 90 % leaves 70 and fails.
        EXPECT_GE((100.0f - follower->StartPositionPercent()) / 100.0f * length, 100.0f) << "riders keep riding past the finish";
        // The world is shared by the whole loop, so the scene goes before the next one is built.
        world.UnloadScene(scene);
    }
    EXPECT_EQ(lengths.size(), preset->levels.size()) << "two levels share one path length";
}

TEST_F(ShippedLevelsTest, TrackObjectsKeepTheStartClearAndObstaclesApart) {
    std::set<std::string> rhythms;
    for (const auto& level : preset->levels) {
        SCOPED_TRACE(level.sceneName);
        Engine::Scene& scene = Build(level.sceneName);
        float length = All<StageController>(scene).front()->levelPath.Get()->Length();

        auto obstacles = All<ObstacleController>(scene);
        EXPECT_GE(obstacles.size(), 4u);
        // Only the holder's collider may report to the obstacle: a jump zone or near-miss volume
        // sharing the obstacle's body would fell every rider that enters it.
        for (auto* obstacle : obstacles)
            for (auto* collider : obstacle->GetGameObject().GetComponentsInChildren<Engine::Collider>(true)) {
                // The nearest body decides whom a collider reports to, so one with a body of its
                // own below the obstacle is exempt.
                auto* body = collider->GetGameObject().GetComponentInParent<Engine::Rigidbody>();
                if (body && &body->GetGameObject() == &obstacle->GetGameObject()) {
                    EXPECT_EQ(&collider->GetTransform(), obstacle->obstacleHolder.Get())
                        << obstacle->GetGameObject().Name() << "/" << collider->GetGameObject().Name() << " reports to the obstacle";
                }
            }
        std::vector<Engine::Vector2> windows;
        for (auto* o : obstacles) windows.push_back(o->placingLimits);
        // Sorted by start, so that neighbours in the list are neighbours on the track, whatever
        // their order in the file.
        std::sort(windows.begin(), windows.end(), [](auto a, auto b) { return a.x < b.x; });
        std::string rhythm;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            EXPECT_GE(windows[i].x, 10.0f);
            // The finish sits at 85 % or later (see the path test), so no obstacle window reaches
            // beyond it.
            EXPECT_LE(windows[i].y, 85.0f);
            if (i > 0) {
                // The worst case: the earlier obstacle at the end of its window, the later one at
                // its start. Windows 20 to 30 and 45 to 50 on a 700 unit path leave 15 % or 105
                // units, enough for the 90 required.
                float gap = (windows[i].x - windows[i - 1].y) / 100.0f * length;
                EXPECT_GE(gap, 90.0f) << "obstacles " << i - 1 << " and " << i << " too close for a dodge or a jump";
                // The rhythm is the list of steps between window starts, rounded to whole percent:
                // starts at 20, 45 and 60 give "25 15 ". Moving all the windows by the same amount
                // therefore doesn't make a new rhythm.
                rhythm += std::to_string(static_cast<int>(std::round(windows[i].x - windows[i - 1].x))) + " ";
            }
        }
        rhythms.insert(rhythm);
        EXPECT_GE(All<CoinCluster>(scene).size(), 5u);
        EXPECT_GE(All<HoopController>(scene).size(), 2u);
        auto waypoints = All<WaypointController>(scene);
        EXPECT_GE(waypoints.size(), 8u);
        EXPECT_LE(waypoints.size(), 15u);

        // Nothing that reacts to riders in the first 5 % (the line-up).
        for (auto* placer : All<PathObjectPlacer>(scene))
            if (dynamic_cast<ObstacleController*>(placer) || dynamic_cast<CoinCluster*>(placer)) {
                EXPECT_GE(placer->placingLimits.x, 5.0f) << placer->GetGameObject().Name();
            }
        for (auto* follower : All<Engine::PathFollower>(scene)) {
            Engine::GameObject& object = follower->GetGameObject();
            // Riders belong in the line-up, and followers that start at 5 % or later are out of
            // its way.
            if (object.CompareTag("Character") || follower->StartPositionPercent() >= 5.0f) continue;
            for (auto* collider : object.GetComponentsInChildren<Engine::Collider>(true))
                EXPECT_FALSE(collider->IsTrigger()) << object.Name() << " holds a trigger at the start line";
        }

        // Three opponents beside the player's empty slot 0.
        Engine::GameObject* opponents = nullptr;
        for (Engine::GameObject* root : scene.RootObjects()) opponents = Child(*root, "Opponents");
        ASSERT_TRUE(opponents);
        const auto& slots = opponents->GetTransform().Children();
        ASSERT_EQ(slots.size(), 4u);
        EXPECT_FALSE(slots[0]->GetGameObject().CompareTag("Character"));
        // Starts at 1 because slot 0 is the player's, checked above to hold no rider.
        for (std::size_t i = 1; i < slots.size(); ++i) EXPECT_TRUE(slots[i]->GetGameObject().CompareTag("Character"));
        world.UnloadScene(scene);
    }
    EXPECT_EQ(rhythms.size(), preset->levels.size()) << "two levels share one obstacle rhythm";
}

} // namespace
