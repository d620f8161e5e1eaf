/*
 * Checks the opponents' side of the race: names, models drawn from variants, timed decisions,
 * waypoints, and their answers to bumps, jump zones and walls. The fixture adds a model holder and
 * a waypoint chain to the shared race world. Some tests step whole frames; others build a contact
 * or trigger and call the movement's handler directly, which needs no real collision. Where
 * opponents are to steer, the chain is made before SetPath lines them up.
 */
#include "engine/core/Random.h"
#include "engine/physics/Contact.h"
#include "game/race/opponents/ModelRandomizer.h"
#include "game/race/track/WaypointController.h"
#include "tests/game/race/RaceTestWorld.h"

namespace RaceTesting {
namespace {

// A small rider template with what a crash needs: an Animator at the root and a Pelvis that
// carries a kinematic body, a trigger collider and the RagdollBaseHelper. The crash test
// recognises the ragdoll by the name Pelvis.
constexpr const char* kModel = R"({"objects": [{"name": "Model", "components": [{"type": "Animator", "controller": "Animators/Rider"}],
  "children": [{"name": "Body"},
               {"name": "Pelvis", "transform": {"position": [0, 1, 0]},
                "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "isTrigger": true},
                               {"type": "RagdollBaseHelper"}]}]}]})";

// Opponents with a model holder, and waypoint chains, on top of the shared race world.
class OpponentsTest : public RaceTestWorld {
protected:
    // An opponent with a model holder that draws from aVariants templates.
    Rider Opponent(int aVariants, Transform* aParent = nullptr) {
        Rider rider = MakeRider(false, aParent);
        auto& enemy = static_cast<EnemyController&>(*rider.controller);
        // The model built by MakeRider is destroyed here, so the Rider's animator and bones are
        // cleared as well; kept, they would point at destroyed objects. With no variants they stay
        // valid.
        if (aVariants > 0) {  // the model comes from the variants
            world.DestroyImmediate(rider.animator->GetGameObject());
            rider.animator = nullptr;
            rider.bones.clear();
        }
        GameObject& holder = Make("Model", {}, &rider.movementObject->GetTransform());
        // Gives the holder a child to lose: a spawned model replaces it, and without variants it
        // must still be there.
        Make("Placeholder", {}, &holder.GetTransform());
        auto* randomizer = holder.AddComponent<ModelRandomizer>();
        randomizer->controller = &enemy;
        // Each variant becomes a template file in the scratch folder, Test0, Test1 and so on, and
        // is loaded through the same resources module the world uses.
        for (int i = 0; i < aVariants; ++i) {
            std::string path = "Riders/Models/Test" + std::to_string(i);
            scratch.Write(path + ".json", kModel);
            std::vector<std::string> errors;
            auto model = resources->LoadTemplate(path, errors);
            EXPECT_TRUE(errors.empty()) << errors.front();
            randomizer->enemyVariants.emplace_back(path, model);
        }
        enemy.modelRandomizer = randomizer;
        enemy.nameVariants = {"Ann", "Bo", "Cy"};
        return rider;
    }
    // The cast is unchecked, so pass only riders made by Opponent; a player rider carries a
    // PlayerMovement.
    EnemyMovement& Move(Rider& aRider) { return static_cast<EnemyMovement&>(*aRider.movement); }

    // A "Waypoint" chain of aCount waypoints along +z.
    std::vector<WaypointController*> Waypoints(int aCount) {
        World::ConstructionScope scope(world);
        GameObject& chain = Make("Waypoints");
        chain.SetTag("Waypoint");
        std::vector<WaypointController*> made;
        for (int i = 0; i < aCount; ++i) {
            // Waypoints stand 30 apart starting at z = 30, so three of them are at 30, 60 and 90.
            GameObject& point = Make("Waypoint" + std::to_string(i), {0.0f, 0.0f, 30.0f * static_cast<float>(i + 1)},
                                     &chain.GetTransform());
            auto* waypoint = point.AddComponent<WaypointController>();
            // The pivot is a child at the waypoint's own position, so a test can shift the aim
            // without moving the waypoint.
            waypoint->waypointPivot = &Make("Pivot", {}, &point.GetTransform()).GetTransform();
            made.push_back(waypoint);
        }
        return made;
    }
};

TEST_F(OpponentsTest, NamesFollowTheSiblingIndexAroundTheListAndAnEmptyListGivesNoName) {
    GameObject& field = Make("Opponents");
    // Takes sibling index 0, which puts the two opponents at 1 and 2.
    Make("Slot0", {}, &field.GetTransform());
    Rider first = Opponent(0, &field.GetTransform());
    Rider second = Opponent(0, &field.GetTransform());
    auto& a = static_cast<EnemyController&>(*first.controller);
    auto& b = static_cast<EnemyController&>(*second.controller);
    struct Case {
        int draw;
        const char* first;
        const char* second;
    };
    // The name is found at the draw plus the sibling index, wrapped around the three names. Draw 1
    // gives 1 + 1 = 2, "Cy", for the first rider and 1 + 2 = 3, back to 0, "Ann", for the second.
    for (Case c : {Case{0, "Bo", "Cy"}, Case{1, "Cy", "Ann"}, Case{2, "Ann", "Bo"}}) {
        EXPECT_EQ(a.PickName(c.draw), c.first) << c.draw;
        EXPECT_EQ(b.PickName(c.draw), c.second) << c.draw;
    }
    a.nameVariants.clear();
    EXPECT_EQ(a.PickName(0), "");
    Step();  // the first frame with no names neither divides by zero nor picks out of range
}

TEST_F(OpponentsTest, EveryLineUpSpawnsAFreshModelWhoseRagdollTakesTheCrash) {
    PathComponent& road = StraightRoad();
    Waypoints(3);
    Rider rider = Opponent(2);
    Step();
    rider.controller->SetPath(&road);
    Animator* model = rider.controller->charAnim.Get();
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model, rider.animator) << "the spawned model's animator drives the body";
    // The children are counted after a frame has run, not straight after SetPath.
    Step();
    Transform& holder = static_cast<EnemyController&>(*rider.controller).modelRandomizer->GetTransform();
    ASSERT_EQ(holder.ChildCount(), 1) << "the placeholder is gone";
    EXPECT_EQ(&holder.GetChild(0)->GetGameObject(), &model->GetGameObject());

    SetState(GameStates::Run);
    Step(10);
    // Falling must hand the body to the spawned model's ragdoll: the base is now that model's
    // Pelvis, and it is no longer kinematic, so physics moves it.
    rider.controller->Fall();
    ASSERT_NE(rider.controller->ragdollBase.Get(), nullptr);
    EXPECT_EQ(rider.controller->ragdollBase->GetGameObject().Name(), "Pelvis");
    EXPECT_FALSE(rider.controller->ragdollBase->IsKinematic());
}

TEST_F(OpponentsTest, WithoutVariantsTheModelStays) {
    PathComponent& road = StraightRoad();
    Rider rider = Opponent(0);
    Animator* before = rider.controller->charAnim.Get();
    rider.controller->SetPath(&road);
    EXPECT_EQ(rider.controller->charAnim.Get(), before) << "the current model keeps animating";
    Step();
    Transform& holder = static_cast<EnemyController&>(*rider.controller).modelRandomizer->GetTransform();
    ASSERT_EQ(holder.ChildCount(), 1);
    EXPECT_EQ(holder.GetChild(0)->GetGameObject().Name(), "Placeholder");
}

TEST_F(OpponentsTest, DecisionsComeAboutEveryOneAndAHalfSecondsAndOnlyWhileTheRaceRuns) {
    PathComponent& road = StraightRoad(2000.0f);
    Rider rider = Opponent(0);
    Step();
    rider.controller->SetPath(&road);
    Step(120);
    EXPECT_EQ(Move(rider).timer, 0.0f) << "no decisions before Run";
    SetState(GameStates::Run);
    std::vector<int> decided;
    float last = 0.0f;
    for (int frame = 1; frame <= 200; ++frame) {
        Step();
        // The timer counts up and starts again at each decision, so a value lower than the last
        // frame's marks one.
        if (Move(rider).timer < last) decided.push_back(frame);
        last = Move(rider).timer;
    }
    ASSERT_GE(decided.size(), 2u);
    // 1.5 seconds are 90 frames at 60 a second; 91 give or take one leaves room for the frame in
    // which the time is passed.
    EXPECT_NEAR(decided[0], 91, 1);
    EXPECT_NEAR(decided[1] - decided[0], 91, 1);
}

TEST_F(OpponentsTest, WaypointsAreVisitedInOrderAndTheLastOneStaysTheAim) {
    std::vector<WaypointController*> points = Waypoints(3);
    Rider rider = Opponent(0);
    EnemyMovement& move = Move(rider);
    move.AddWaypoints();
    // Right after loading, the list still holds all three, although the first is already the aim.
    ASSERT_EQ(move.waypoints.size(), 3u);
    EXPECT_EQ(move.currentWaypoint.Get(), points[0]);
    for (int reached : {1, 2}) {
        // points[0] is passed both times and the aim still moves on to 1 and then 2, so each call
        // advances by one whatever its argument.
        move.WaypointReached(points[0]);  // which one is passed in plays no part
        EXPECT_EQ(move.currentWaypoint.Get(), points[static_cast<std::size_t>(reached)]);
    }
    for (int extra = 0; extra < 3; ++extra) move.WaypointReached(nullptr);  // past the end, and more triggers than waypoints
    EXPECT_EQ(move.currentWaypoint.Get(), points[2]);
    EXPECT_TRUE(move.waypoints.empty());
}

TEST_F(OpponentsTest, WithoutAWaypointChainTheOpponentSimplyDoesNotSteer) {
    PathComponent& road = StraightRoad();
    Rider rider = Opponent(0);
    Step();
    rider.controller->SetPath(&road);
    EXPECT_EQ(Move(rider).currentWaypoint.Get(), nullptr);
    SetState(GameStates::Run);
    // 60 frames end before the first decision, due at about frame 91, so none falls into this
    // measurement.
    Step(60);
    EXPECT_NEAR(rider.movementObject->GetTransform().LocalPosition().x, 0.0f, 1e-3f);
}

TEST_F(OpponentsTest, OpponentsSteerTowardTheirWaypoint) {
    PathComponent& road = StraightRoad();
    std::vector<WaypointController*> points = Waypoints(2);
    // Only the pivot moves to x = 5 while the waypoint stays at x = 0, so ending near 5 shows that
    // opponents aim at the pivot.
    points[0]->waypointPivot->SetLocalPosition({5.0f, 0.0f, 0.0f});
    Rider rider = Opponent(0);
    Step();
    rider.controller->SetPath(&road);
    SetState(GameStates::Run);
    Step(120);
    EXPECT_NEAR(rider.movementObject->GetTransform().Position().x, 5.0f, 1.5f);
}

// The opponent's speed multiplier at the moment of the bump, and whether it should be thrown off.
struct BumpCase {
    float multiplier;
    bool crashes;
};

class BumpTest : public OpponentsTest, public ::testing::WithParamInterface<BumpCase> {};

TEST_P(BumpTest, ThePlayersBumpThrowsOffAnOpponentRidingAboveItsBaseSpeed) {
    PathComponent& road = StraightRoad();
    Rider player = MakeRider(true);
    Rider rider = Opponent(0);
    Step();
    rider.controller->SetPath(&road);
    SetState(GameStates::Run);
    Step(5);
    // Set after SetPath, because lining up puts the multiplier back to 1.
    Move(rider).SetSpeedMultiplier(GetParam().multiplier);
    Contact bump;
    bump.gameObject = player.movementObject;
    bump.collider = player.movementObject->GetComponent<Collider>();
    Move(rider).OnContactEnter(bump);
    EXPECT_EQ(rider.controller->IsRagdoll(), GetParam().crashes);
    // A crash also switches the opponent's movement off, while the race itself goes on in Run.
    EXPECT_EQ(Move(rider).Enabled(), !GetParam().crashes);
    EXPECT_EQ(states->GameState(), GameStates::Run);
}

// 1 is the base speed and must not crash; 1.01 lies just above it, so the pair pins the comparison
// as strictly greater.
INSTANTIATE_TEST_SUITE_P(AtAndAboveBaseSpeed, BumpTest, ::testing::Values(BumpCase{1.0f, false}, BumpCase{1.01f, true}));

TEST_F(OpponentsTest, AJumpZoneMakesTheOpponentJumpEvenInTheAir) {
    PathComponent& road = StraightRoad();
    Rider rider = Opponent(0);
    // The zone stands at z = 200, far ahead of a rider that has had 20 frames of riding, so the
    // only trigger events are the two calls below.
    GameObject& zone = Make("Zone", {0.0f, 0.0f, 200.0f});
    zone.SetTag("JumpZone");
    auto* trigger = zone.AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    Step();
    rider.controller->SetPath(&road);
    SetState(GameStates::Run);
    Step(20);
    Move(rider).OnTriggerEnter(*trigger);
    EXPECT_TRUE(Move(rider).AirBorne());
    Step(10);
    float rising = rider.board->Velocity().y;
    Move(rider).OnTriggerEnter(*trigger);
    Step();
    // Without a second jump the upward speed would not rise between the two readings; a gain of
    // more than 5 can only come from a new push.
    EXPECT_GT(rider.board->Velocity().y, rising + 5.0f) << "a second jump in the air";
}

TEST_F(OpponentsTest, AWallTurnsTheOpponentBackOnlyWhenItsRightPointsAlongTheTrack) {
    Rider rider = Opponent(0);
    EnemyMovement& move = Move(rider);
    struct Case {
        float wallYaw;
        float turn;
        float after;
    };
    // Yaw -90: the wall's right is +z, along the rider's forward; yaw 0: across it.
    for (Case c : {Case{-90.0f, 0.3f, -5.0f}, Case{-90.0f, -0.6f, 5.0f}, Case{-90.0f, 0.0f, -5.0f}, Case{0.0f, 0.3f, 0.3f}}) {
        GameObject& wall = Make("Wall");
        wall.SetTag("Walls");
        wall.GetTransform().SetLocalRotation(Quaternion::Euler(0.0f, c.wallYaw, 0.0f));
        move.aiInput.x = c.turn;
        Contact touch;
        touch.gameObject = &wall;
        move.OnContactEnter(touch);
        EXPECT_FLOAT_EQ(move.aiInput.x, c.after) << "yaw " << c.wallYaw << " turn " << c.turn;
        // Removed so that the next case has only its own wall in the world.
        world.DestroyImmediate(wall);
    }
}

} // namespace
} // namespace RaceTesting
