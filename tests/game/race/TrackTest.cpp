/*
 * These tests place obstacles, coins, hoops, waypoints and buildings on a track and check where
 * they land, which variant they keep and how they react to riders. The fixture first builds a road
 * and a stage that names it as the level path; Placed then creates an object whose follower has no
 * path yet, and the object takes the road from the stage. Placement is finished when Placed
 * returns, while positions are read after a Step. Trigger callbacks are called directly with a
 * rider's collider, so no test here depends on a real collision.
 */
#include <set>

#include "engine/core/Random.h"
#include "game/race/stage/StageController.h"
#include "game/race/track/BuildingSectionController.h"
#include "game/race/track/CoinCluster.h"
#include "game/race/track/HoopController.h"
#include "game/race/track/ObstacleController.h"
#include "game/race/track/WaypointController.h"
#include "tests/game/race/RaceTestWorld.h"

namespace RaceTesting {
namespace {

// A stage with a 400-unit road, 16 wide.
class TrackTest : public RaceTestWorld {
protected:
    void SetUp() override {
        road = &StraightRoad(400.0f);
        // The component needs its levelPath, which can be assigned only after AddComponent, so
        // both happen inside one construction scope.
        World::ConstructionScope scope(world);
        GameObject& stage = Make("Stage");
        StageController* controller = stage.AddComponent<StageController>();
        controller->levelPath = road;
    }

    // A placer of type T with its own follower (speed 0, no path) and aChildren variant children.
    template <class T>
    T& Placed(Vector2 aLimits, int aChildren = 0, std::function<void(T&)> aAuthor = {}) {
        // The scope spans the whole function, so the references, the limits and the author's
        // changes are all set before the object is placed. Callers rely on this and read the
        // follower's distance straight after the call.
        World::ConstructionScope scope(world);
        GameObject& object = Make(UnqualifiedTypeName(typeid(T)));
        auto* follower = object.AddComponent<PathFollower>();
        // With speed 0 the follower stays at the distance that placement gave it, so tests can
        // compare the two at any later frame.
        follower->speed = 0.0f;
        follower->endOfPathInstruction = EndOfPathInstruction::Stop;
        for (int i = 0; i < aChildren; ++i) Make("Variant" + std::to_string(i), {0.0f, 1.0f, 0.0f}, &object.GetTransform());
        T* placer = object.AddComponent<T>();
        placer->followerRef = follower;
        placer->placingLimits = aLimits;
        // Runs last, so a test can override the values set above or add children. It may be left
        // out, as calling an empty std::function would throw.
        if (aAuthor) aAuthor(*placer);
        return *placer;
    }

    // Looks at each child's own flag, so an inactive parent does not change the count.
    static int ActiveChildren(const Transform& aParent) {
        int active = 0;
        for (Transform* child : aParent.Children()) active += child->GetGameObject().ActiveSelf() ? 1 : 0;
        return active;
    }

    PathComponent* road = nullptr;
};

TEST_F(TrackTest, PlacingLimitsPutTheObjectAtThatPercentOfTheLevelPath) {
    struct Case {
        Vector2 limits;
        float lowest, highest;
    };
    // Equal limits leave a single possible place, and the reversed pair {30, 10} must give the
    // same range as {10, 30}.
    for (Case c : {Case{{20, 20}, 20, 20}, Case{{10, 30}, 10, 30}, Case{{30, 10}, 10, 30}}) {
        auto& obstacle = Placed<ObstacleController>(c.limits);
        PathFollower& follower = *obstacle.followerRef;
        EXPECT_EQ(follower.pathCreator.Get(), road) << "given the level's path";
        EXPECT_EQ(obstacle.pathRef.Get(), road);
        // Turns the distance back into a percentage: 80 units along a 400-unit road are 20
        // percent.
        float percent = follower.distanceTravelled / road->Length() * 100.0f;
        // The small margin absorbs float rounding, which matters most when both limits are 20 and
        // the range has no width.
        EXPECT_GE(percent, c.lowest - 1e-3f);
        EXPECT_LE(percent, c.highest + 1e-3f);
        Step();
        EXPECT_NEAR(obstacle.GetTransform().Position().z, follower.distanceTravelled, 0.5f) << "the follower holds it there";
    }
}

TEST_F(TrackTest, AnotherSeedMovesThePlacedObjects) {
    // Holds distances in whole hundredths of a unit, so 123.456 is stored as 12345 and places
    // closer than that can count as one.
    std::set<int> where;
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        // Seeding directly before the creation makes the placement draw from the start of the
        // sequence. A draw added in between would change the place.
        Random::Seed(seed);
        auto& coins = Placed<CoinCluster>({10, 80});
        where.insert(static_cast<int>(coins.followerRef->distanceTravelled * 100.0f));
        // The same seed again: the second cluster must repeat the first one's draw, down to the
        // exact float.
        Random::Seed(seed);
        auto& again = Placed<CoinCluster>({10, 80});
        EXPECT_EQ(again.followerRef->distanceTravelled, coins.followerRef->distanceTravelled) << "one seed, one place";
    }
    EXPECT_EQ(where.size(), 3u);
}

TEST_F(TrackTest, ACoinClusterKeepsOneVariantAndOffThePathKeepsItsAuthoredPlace) {
    auto& onPath = Placed<CoinCluster>({50, 50}, 3);
    // IsPath is cleared in the callback because it has to be off before placement looks at it.
    auto& authored = Placed<CoinCluster>({50, 50}, 3, [](CoinCluster& c) { c.IsPath = false; });
    // Moved by hand after creation. A follower that had been given the path would pull the cluster
    // back onto the road in the next frames.
    authored.GetTransform().SetPosition({3.0f, 0.0f, 7.0f});
    // A cluster with no variants has nothing to choose from and must come through creation and its
    // first frames unharmed.
    auto& empty = Placed<CoinCluster>({50, 50}, 0);
    Step(2);
    EXPECT_EQ(ActiveChildren(onPath.GetTransform()), 1);
    EXPECT_EQ(ActiveChildren(authored.GetTransform()), 1);
    // Limits of 50 and 50 on a 400-unit road mean 200 units.
    EXPECT_NEAR(onPath.GetTransform().Position().z, 200.0f, 0.5f);
    EXPECT_EQ(authored.followerRef->pathCreator.Get(), nullptr) << "not placed";
    EXPECT_EQ(authored.GetTransform().Position(), (Vector3{3.0f, 0.0f, 7.0f}));
    EXPECT_EQ(empty.GetTransform().ChildCount(), 0);
}

TEST_F(TrackTest, HoopsShiftOneLaneAcrossTheRoadsWidthAndKeepTheirPlace) {
    std::set<int> lanes;
    // Lanes are drawn at random, so twelve hoops with two children each give enough samples to
    // expect more than three different lanes.
    for (int i = 0; i < 12; ++i) {
        // The hoop's place comes from its follower here: 40 percent of 400 is 160 units, and
        // limits of {0, 0} must leave that alone.
        auto& hoop = Placed<HoopController>({0, 0}, 2, [](HoopController& h) { h.followerRef->SetStartPositionPercent(40.0f); });
        Step();
        EXPECT_FLOAT_EQ(hoop.RoadWidth(), 16.0f) << "read from the road";
        EXPECT_NEAR(hoop.followerRef->distanceTravelled, 0.4f * road->Length(), 0.01f) << "not moved by placement";
        for (Transform* lane : hoop.GetTransform().Children()) {
            float x = lane->LocalPosition().x;
            // Half of the 16-unit width lies on each side of the path, so no lane may be further
            // out than 8.
            EXPECT_LE(std::abs(x), 8.0f);
            // Placed creates the children at x = 0, so a zero means one that was not shifted and
            // is not counted as a lane. The others are kept in tenths of a unit.
            if (x != 0.0f) lanes.insert(static_cast<int>(x * 10.0f));
        }
    }
    EXPECT_GT(lanes.size(), 3u) << "the lanes differ from hoop to hoop";
}

TEST_F(TrackTest, ObstaclesFellAnyRiderOnlyWhileTheRaceRuns) {
    auto& obstacle = Placed<ObstacleController>({50, 50});
    obstacle.obstacleHolder = &Make("Holder", {}, &obstacle.GetTransform()).GetTransform();
    Rider player = MakeRider(true);
    Rider opponent = MakeRider(false);
    Step();
    player.controller->SetPath(road);
    opponent.controller->SetPath(road);
    // The board's collider sits on the object that carries the movement, which is how an obstacle
    // recognises a rider.
    Collider& opponentBoard = *opponent.movementObject->GetComponent<Collider>();
    Collider& playerBoard = *player.movementObject->GetComponent<Collider>();
    // In each of these states both riders touch the obstacle and must stay upright.
    for (GameStates state : {GameStates::Start, GameStates::Finish, GameStates::GameOver}) {
        SetState(state);
        obstacle.OnTriggerEnter(opponentBoard);
        obstacle.OnTriggerEnter(playerBoard);
        EXPECT_FALSE(opponent.controller->IsRagdoll());
        EXPECT_FALSE(player.controller->IsRagdoll());
    }
    SetState(GameStates::Run);
    obstacle.OnTriggerEnter(*opponent.bones.front()->GetGameObject().GetComponent<Collider>());
    EXPECT_FALSE(opponent.controller->IsRagdoll()) << "a bone carries no movement";
    // The opponent has to be felled first: the player's crash sets GameOver, and in that state the
    // obstacle fells nobody.
    obstacle.OnTriggerEnter(opponentBoard);
    EXPECT_TRUE(opponent.controller->IsRagdoll());
    EXPECT_EQ(states->GameState(), GameStates::Run);
    obstacle.OnTriggerEnter(playerBoard);
    EXPECT_TRUE(player.controller->IsRagdoll());
    EXPECT_EQ(states->GameState(), GameStates::GameOver);
}

TEST_F(TrackTest, AHoopPopsOnceForThePlayerAndIgnoresOpponents) {
    auto& hoop = Placed<HoopController>({0, 0});
    GameObject& ring = Make("Ring", {}, &hoop.GetTransform());
    GameObject& pop = Make("Pop", {}, &hoop.GetTransform());
    pop.SetActive(false);
    hoop.hoop = &ring;
    hoop.popEffect = &pop;
    hoop.hoopTexts = {"Trick!"};
    Rider player = MakeRider(true);
    Rider opponent = MakeRider(false);
    Step();
    // The opponent goes first, because once the player has passed, the hoop could no longer show
    // that it ignores opponents.
    hoop.OnTriggerEnter(*opponent.movementObject->GetComponent<Collider>());
    EXPECT_FALSE(hoop.IsPassed());
    EXPECT_TRUE(ring.ActiveSelf());
    hoop.OnTriggerEnter(*player.movementObject->GetComponent<Collider>());
    EXPECT_TRUE(hoop.IsPassed());
    EXPECT_FALSE(ring.ActiveSelf());
    EXPECT_TRUE(pop.ActiveSelf());
    EXPECT_TRUE(player.animator->GetTrigger("BackFlip"));
    // The hoop is destroyed during the steps below, which leaves the plain reference dangling. An
    // ObjectRef can still be asked, and turns false when its object is gone.
    ObjectRef<GameObject> gone = &hoop.GetGameObject();
    // 170 frames are about 2.8 s, just short of the removal; the 20 after them bring the total to
    // about 3.2 s.
    Step(170);
    EXPECT_TRUE(gone) << "still there before 3 s";
    Step(20);
    EXPECT_FALSE(gone) << "removed 3 s after the pass";
}

TEST_F(TrackTest, WaypointsAndBuildingsPickTheirLaneAndModelAtCreation) {
    auto& waypoint = Placed<WaypointController>({0, 0}, 0, [&](WaypointController& w) {
        w.offsetLimits = 6.0f;
        // The pivot is made in the callback, so it exists before the waypoint picks its lane.
        w.waypointPivot = &Make("Pivot", {0.0f, 0.0f, 0.0f}, &w.GetTransform()).GetTransform();
    });
    // The limit of 6 is the full width of the range, so the pivot may move at most 3 to either
    // side.
    EXPECT_LE(std::abs(waypoint.waypointPivot->LocalPosition().x), 3.0f);

    GameObject& section = Make("Section");
    auto* buildings = section.AddComponent<BuildingSectionController>();
    for (const char* side : {"Left", "Right"}) {
        GameObject& holder = Make(side, {}, &section.GetTransform());
        for (int i = 0; i < 3; ++i) Make("Building" + std::to_string(i), {}, &holder.GetTransform());
        // Each holder is a separate choice: one of its three buildings stays active, whatever the
        // other side picks.
        buildings->modelHolders.emplace_back(&holder.GetTransform());
    }
    // A holder without models must be passed over, and its expected count below is 0 instead of 1.
    buildings->modelHolders.emplace_back(&Make("Empty", {}, &section.GetTransform()).GetTransform());
    // The holders were filled in after the component was added, so the choice is read only after a
    // frame.
    Step();
    for (const auto& holder : buildings->modelHolders)
        EXPECT_EQ(ActiveChildren(*holder), holder->ChildCount() == 0 ? 0 : 1) << holder->GetGameObject().Name();
}

// Derives from the base world and not from TrackTest, whose SetUp would create a stage.
class NoStageTest : public RaceTestWorld {};

TEST_F(NoStageTest, WithoutAStageNothingIsPlacedAndNothingBreaks) {
    PathFollower* follower = nullptr;
    ObstacleController* obstacle = nullptr;
    {
        World::ConstructionScope scope(world);
        GameObject& object = Make("Obstacle");
        follower = object.AddComponent<PathFollower>();
        obstacle = object.AddComponent<ObstacleController>();
        obstacle->followerRef = follower;
        // These limits ask for a place between 20 and 40 percent, but with no stage there is no
        // path to measure it on, so the follower must stay without one.
        obstacle->placingLimits = {20, 40};
        obstacle->obstacleHolder = &Make("Holder", {}, &object.GetTransform()).GetTransform();
    }
    Step();
    EXPECT_EQ(follower->pathCreator.Get(), nullptr);
    // The width is read from the road, so without a road it stays 0.
    EXPECT_EQ(obstacle->RoadWidth(), 0.0f);
}

} // namespace
} // namespace RaceTesting
