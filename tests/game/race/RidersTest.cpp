/*
 * These tests drive riders through line-up, race, crash and finish, and read the result from their
 * follower, movement, animator and bodies. The usual order is MakeRider, a Step for the first
 * frame, SetPath to line the rider up and freeze it, then SetState(Run) to release it. Fall turns
 * a rider into a ragdoll, and a further SetPath stands it up again. CrashTest records the bones
 * before the race starts, so that a restored rider can be compared with its standing pose. Sixty
 * steps make one second of game time.
 */
#include "tests/game/race/RaceTestWorld.h"

namespace RaceTesting {
namespace {

using RidersTest = RaceTestWorld;

TEST_F(RidersTest, RidersFanOutBySiblingIndexAndWaitFrozenAtTheStartOfThePath) {
    PathComponent& road = StraightRoad();
    GameObject& riders = Make("Riders");
    std::vector<Rider> field;
    // Only the first rider is the player. All five hang under one parent in creation order, so the
    // sibling index of each equals i.
    for (int i = 0; i < 5; ++i) field.push_back(MakeRider(i == 0, &riders.GetTransform(), "Rider" + std::to_string(i)));
    Step();
    // The offset grows by 2 units per sibling and changes sides: index 0 stays in the middle, odd
    // indices go to negative x and even ones to positive x, so index 3 gets -6 and index 4 gets 8.
    const float expected[] = {0.0f, -2.0f, 4.0f, -6.0f, 8.0f};
    for (int i = 0; i < 5; ++i) {
        Rider& r = field[static_cast<std::size_t>(i)];
        r.controller->SetPath(&road);
        EXPECT_EQ(r.movementObject->GetTransform().LocalPosition(), (Vector3{expected[i], 0.0f, 0.0f})) << i;
        EXPECT_EQ(r.follower->pathCreator.Get(), &road);
        EXPECT_EQ(r.follower->speed, 0.0f);
        EXPECT_EQ(r.follower->distanceTravelled, 0.0f);
        EXPECT_FALSE(r.movement->Enabled()) << "frozen until Run";
        EXPECT_TRUE(r.board->IsKinematic());
    }
    // Two seconds go by in the frozen state, so a rider that crept along its path would show here.
    Step(120);
    for (Rider& r : field) EXPECT_NEAR(r.root->GetTransform().Position().z, 0.0f, 1e-3f) << "nobody moved before Run";
    SetState(GameStates::Run);
    Step(60);
    for (Rider& r : field) {
        EXPECT_TRUE(r.movement->Enabled());
        EXPECT_FALSE(r.board->IsKinematic());
        EXPECT_GT(r.root->GetTransform().Position().z, 5.0f) << r.root->Name() << " rides at Run";
    }
}

TEST_F(RidersTest, LineUpBeforeTheRidersFirstFrameFindsTheBoardBody) {
    // The stage lines riders up while the level activates, before their first frames.
    PathComponent& road = StraightRoad();
    Rider rider = MakeRider(false);
    // No Step comes before this call, so the line-up must work without anything a rider sets up in
    // its first frame.
    rider.controller->SetPath(&road);
    EXPECT_TRUE(rider.board->IsKinematic());
    EXPECT_EQ(rider.movement->TargetRb(), rider.board);
}

// A rider on the road, lined up and racing, that crashes.
class CrashTest : public RaceTestWorld {
protected:
    // The order matters: the line-up comes after the first frame, and the bones are recorded
    // before Run, while the rider stands frozen. The last 20 frames get it moving, so each test
    // crashes a rider in mid-race.
    void SetUp() override {
        road = &StraightRoad();
        rider = MakeRider(GetParam_player());
        Step();
        rider.controller->SetPath(road);
        Step(5);
        for (Rigidbody* bone : rider.bones) {
            standing.push_back(bone->GetTransform().LocalPosition());
        turned.push_back(bone->GetTransform().LocalRotation());
            layers.push_back(bone->GetGameObject().Layer());
        }
        SetState(GameStates::Run);
        Step(20);
    }
    // Chooses between opponent and player for SetUp. The test framework calls SetUp after
    // construction, so the override of a derived fixture is the one that answers.
    virtual bool GetParam_player() const { return false; }

    PathComponent* road = nullptr;
    Rider rider;
    // These three lists run parallel to rider.bones: entry i belongs to bone i.
    std::vector<Vector3> standing;
    std::vector<Quaternion> turned;
    std::vector<int> layers;
};

TEST_F(CrashTest, ACrashTurnsEveryBodyIntoASolidRagdollOnTheDeadLayer) {
    rider.controller->Fall();
    // Everything up to the Step below is checked in the same frame as Fall, so the change to a
    // ragdoll must be complete when the call returns.
    EXPECT_FALSE(rider.animator->Enabled());
    EXPECT_FALSE(rider.movement->Enabled());
    EXPECT_EQ(rider.follower->speed, 0.0f);
    for (Rigidbody* bone : rider.bones) {
        EXPECT_FALSE(bone->IsKinematic());
        EXPECT_FALSE(bone->GetGameObject().GetComponent<Collider>()->IsTrigger());
        EXPECT_EQ(bone->GetGameObject().Layer(), 8);
    }
    // The board goes the opposite way to the bones: it turns kinematic and its collider becomes a
    // trigger, while theirs turn dynamic and solid.
    EXPECT_TRUE(rider.board->IsKinematic());
    EXPECT_TRUE(rider.movementObject->GetComponent<Collider>()->IsTrigger());
    EXPECT_EQ(rider.movementObject->Layer(), 8);
    EXPECT_EQ(GameStates::Run, states->GameState()) << "an opponent's crash leaves the race running";
    Step(30);
    EXPECT_GT(rider.bones.front()->GetTransform().Position().z, 1.0f) << "thrown forward by the impulse";
}

TEST_F(CrashTest, StandingUpAgainRestoresThePoseTheLayersAndTheAnimatorAndASecondCrashDoesNoHarm) {
    rider.controller->Fall();
    Step(90);
    // A second fall must not record the lying bones as the pose to return to. If it did, the
    // comparison with the standing pose below would fail.
    rider.controller->Fall();  // felled again while down (a crash zone)
    Step(30);
    // The restored pose proves something only if the body had really left it, so the test stops
    // here when the first bone lies within 0.5 units of its old place.
    ASSERT_GT(Vector3::Distance(rider.bones.front()->GetTransform().LocalPosition(), standing.front()), 0.5f) << "the body was thrown";

    // Lining up doubles as standing up: this one call has to undo the whole ragdoll, as no frame
    // runs before the checks.
    rider.controller->SetPath(road);
    for (std::size_t i = 0; i < rider.bones.size(); ++i) {
        Rigidbody* bone = rider.bones[i];
        EXPECT_LT(Vector3::Distance(bone->GetTransform().LocalPosition(), standing[i]), 1e-4f) << bone->GetGameObject().Name();
        EXPECT_LT(Quaternion::Angle(bone->GetTransform().LocalRotation(), turned[i]), 0.01f) << bone->GetGameObject().Name();
        EXPECT_TRUE(bone->IsKinematic());
        EXPECT_TRUE(bone->GetGameObject().GetComponent<Collider>()->IsTrigger());
        EXPECT_EQ(bone->GetGameObject().Layer(), layers[i]);
        // The speed of the throw has to go as well as the pose.
        EXPECT_EQ(bone->Velocity(), Vector3{});
    }
    EXPECT_EQ(rider.movementObject->Layer(), 0);
    EXPECT_TRUE(rider.animator->Enabled());
    EXPECT_FALSE(rider.movementObject->GetComponent<Collider>()->IsTrigger()) << "the board is solid again";
    EXPECT_EQ(rider.movementObject->GetTransform().LocalRotation(), Quaternion::Identity());
    // The game state is still Run, yet the rider is frozen again after the line-up.
    EXPECT_FALSE(rider.movement->Enabled());
    // With the animator back on, later frames could still pull the bones away, so the pose is
    // compared once more after ten of them.
    Step(10);
    for (std::size_t i = 0; i < rider.bones.size(); ++i)
        EXPECT_LT(Vector3::Distance(rider.bones[i]->GetTransform().LocalPosition(), standing[i]), 1e-3f) << "and it stays";
}

// Repeats the same preparation with the player as the rider.
class PlayerCrashTest : public CrashTest {
protected:
    bool GetParam_player() const override { return true; }
};

TEST_F(PlayerCrashTest, ThePlayersCrashEndsTheRaceAtOnce) {
    rider.controller->Fall();
    // No Step lies between the fall and this check, so the state must change inside Fall itself.
    EXPECT_EQ(states->GameState(), GameStates::GameOver);
    EXPECT_FALSE(rider.movement->Enabled());
}

TEST_F(RidersTest, TheIdleAnimationDueAfterTheLineUpDoesNotPlayOnceTheRaceRuns) {
    PathComponent& road = StraightRoad();
    Rider rider = MakeRider(true);
    Step();
    rider.controller->SetPath(&road);
    Step(6);  // 0.1 s: the idle is due 0.2 to 1 s after the line-up
    // At 0.1 s the idle is still pending, even with the shortest delay of 0.2 s, so the race
    // starts ahead of it.
    SetState(GameStates::Run);
    EXPECT_EQ(rider.animator->CurrentStateName(), "HighStance");
    // Another 1.5 s brings the time since the line-up to 1.6 s, past the longest delay of 1 s, so
    // the idle would have come due whatever delay was drawn.
    Step(90);
    EXPECT_NE(rider.animator->CurrentStateName(), "Start");
}

TEST_F(RidersTest, TheFinishPlaysTheFinishAnimationAndTheRiderKeepsRiding) {
    PathComponent& road = StraightRoad();
    Rider rider = MakeRider(false);
    Step();
    rider.controller->SetPath(&road);
    SetState(GameStates::Run);
    rider.movement->SetSpeedMultiplier(2.0f);
    Step(30);
    SetState(GameStates::Finish);
    EXPECT_EQ(rider.animator->CurrentStateName(), "Finish");
    // The place at the finish is the baseline: the rider must cover more than 5 further units in
    // the next half second.
    float z = rider.root->GetTransform().Position().z;
    Step(30);
    EXPECT_GT(rider.root->GetTransform().Position().z, z + 5.0f);
}

TEST_F(RidersTest, ARiderDestroyedWithItsLevelStopsListeningToTheGameState) {
    PathComponent& road = StraightRoad();
    std::size_t before = 0;
    Step();
    // Counted before the rider exists, so listeners that belong to the world itself do not disturb
    // the comparison.
    before = StateManager::OnGameStateChange.Count();
    Rider rider = MakeRider(false);
    Step();
    rider.controller->SetPath(&road);
    // Exactly one more: the line-up must not subscribe the rider a second time.
    EXPECT_EQ(StateManager::OnGameStateChange.Count(), before + 1);
    world.Destroy(rider.root);
    // The count is read after a frame has run, which gives the destruction time to complete.
    Step();
    EXPECT_EQ(StateManager::OnGameStateChange.Count(), before);
    SetState(GameStates::Start);  // would reach a freed rider
    SetState(GameStates::Run);
}

TEST_F(RidersTest, ARiderWithoutRagdollRootOrAnimatorStillCrashesWithAWarning) {
    PathComponent& road = StraightRoad();
    Rider rider = MakeRider(true);
    // Both references are cleared before the first frame, so the controller goes through line-up,
    // race and crash without them.
    rider.controller->ragdollBase.Reset();
    rider.controller->charAnim.Reset();
    Step();
    rider.controller->SetPath(&road);
    SetState(GameStates::Run);
    Step(5);
    rider.controller->Fall();
    EXPECT_EQ(states->GameState(), GameStates::GameOver);
    // With no skeleton to put back, the line-up must still end the ragdoll state.
    rider.controller->SetPath(&road);
    EXPECT_FALSE(rider.controller->IsRagdoll());
}

} // namespace
} // namespace RaceTesting
