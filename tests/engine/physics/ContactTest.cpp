/*
 * Steps a small physics world by hand and checks which contact and trigger callbacks the objects
 * hear, how often and in what order. A test builds its objects, hangs listeners on them, calls
 * Step to run the simulation and deliver callbacks, then reads the counters and the list of heard
 * lines. A step is a sixtieth of a second, so expected counts and positions follow from step
 * numbers. Changes such as a layer switch, a move or a destroy are judged by what is heard and
 * where bodies end up after further steps.
 */
#include <functional>

#include "tests/engine/physics/PhysicsTestWorld.h"

namespace PhysicsTesting {
namespace {

using ContactTest = PhysicsTestWorld;

TEST_F(ContactTest, ContactEnterTellsBothSidesTheOtherObjectAndItsTag) {
    GameObject& ground = Ground();
    auto* groundHears = ground.AddComponent<Recorder>();
    GameObject& board = FallingBox("Board", {2.0f, 3.0f, -1.0f});
    board.SetTag("Player");
    auto* boardHears = board.AddComponent<Recorder>();
    boardHears->SetEnabled(false);  // a disabled behaviour hears contacts too

    Step(120);
    // This has to be an ASSERT, because indexing an empty list on the next line would be undefined
    // behaviour.
    ASSERT_EQ(boardHears->contacts.size(), 1u);
    const Contact& landed = boardHears->contacts[0];
    EXPECT_EQ(landed.Tag(), "Ground");
    EXPECT_TRUE(landed.CompareTag("Ground"));
    EXPECT_EQ(landed.gameObject, &ground);
    EXPECT_EQ(landed.collider, ground.GetComponent<Collider>());
    EXPECT_EQ(landed.rigidbody, nullptr) << "the ground is static";
    EXPECT_NEAR(landed.point.y, 0.0f, 0.05f);
    // The reported point may lie anywhere on the touching face, so x is accepted from 1.4 to 2.6
    // around the board's centre at 2.
    EXPECT_NEAR(landed.point.x, 2.0f, 0.6f);
    EXPECT_NEAR(landed.normal.y, 1.0f, 1e-3f) << "pointing from the ground towards the board";
    EXPECT_GT(landed.impulse.y, 0.0f);

    // The ground's record describes the same landing mirrored: the other object is now the board,
    // its body is set, and the normal flips from +1 to -1 in y.
    ASSERT_EQ(groundHears->contacts.size(), 1u);
    EXPECT_EQ(groundHears->contacts[0].Tag(), "Player");
    EXPECT_EQ(groundHears->contacts[0].rigidbody, board.GetComponent<Rigidbody>());
    EXPECT_NEAR(groundHears->contacts[0].normal.y, -1.0f, 1e-3f);
}

TEST_F(ContactTest, TouchingAgainAfterLeavingIsANewContact) {
    Ground();
    GameObject& board = FallingBox("Board", {0.0f, 0.6f, 0.0f});
    auto* hears = board.AddComponent<Recorder>();
    Rigidbody& body = *board.GetComponent<Rigidbody>();
    Step(60);
    body.AddForce({0.0f, 6.0f, 0.0f}, ForceMode::VelocityChange);  // a jump
    Step(120);
    // Two entries, not one per step at rest: the box lay on the ground for many steps before the
    // jump. The second entry needs the box to land again within the 120 steps (2 s).
    EXPECT_EQ(hears->heard, (std::vector<std::string>{"Contact:Ground", "Contact:Ground"}));
}

// A collider passes straight through a trigger volume: by a kinematic body's MovePosition or as a
// dynamic body with a velocity; its collider sits on a child of the body.
class TriggerPassTest : public PhysicsTestWorld, public ::testing::WithParamInterface<bool> {};

TEST_P(TriggerPassTest, OneEnterOneExitAndAStayEveryStepBetween) {
    const bool kinematic = GetParam();
    GameObject& volume = Make("Volume", {0.0f, 0.0f, 10.0f});
    auto* box = volume.AddComponent<BoxCollider>();
    box->SetSize({4.0f, 4.0f, 2.0f});
    box->SetIsTrigger(true);
    auto* volumeHears = volume.AddComponent<Recorder>();

    GameObject& rider = Make("Rider", {});
    Rigidbody& body = Body(rider);
    // Without this the dynamic rider would fall away from the straight line along z that the step
    // counts rely on.
    body.SetUseGravity(false);
    body.SetIsKinematic(kinematic);
    auto* riderHears = rider.AddComponent<Recorder>();
    GameObject& board = Make("Board", {}, &rider.GetTransform());
    board.AddComponent<SphereCollider>();
    auto* boardHears = board.AddComponent<Recorder>();
    if (!kinematic) body.SetVelocity({0.0f, 0.0f, 6.0f});

    int enterStep = -1;
    int exitStep = -1;
    for (int step = 1; step <= 240; ++step) {  // 4 s at 6 units per second: from z 0 to 24
        // The target comes from the step number, not from the current position, so errors do not
        // add up: step 1 aims at z 0.1, step 240 at z 24.
        if (kinematic) body.MovePosition({0.0f, 0.0f, 6.0f * kStep * static_cast<float>(step)});
        // Taken before Step so that the difference afterwards is what this one step delivered.
        const int staysBefore = volumeHears->stays;
        Step();
        // Both marks latch the first step at which the count is 1; -1 means it has not happened
        // yet.
        if (volumeHears->enters == 1 && enterStep < 0) enterStep = step;
        if (volumeHears->exits == 1 && exitStep < 0) exitStep = step;
        // Leaves out the enter step and the exit step themselves. With an enter at step 86 and an
        // exit at step 116, stays are due on steps 87 to 115, one each. The exit mark is updated
        // above, so the exit step already counts as outside.
        const bool inside = enterStep > 0 && step > enterStep && exitStep < 0;
        ASSERT_EQ(volumeHears->stays - staysBefore, inside ? 1 : 0) << "step " << step;
    }
    EXPECT_EQ(volumeHears->enters, 1);
    EXPECT_EQ(volumeHears->exits, 1);
    // The sphere (radius 0.5) overlaps the 2-deep volume over z 8.5..11.5: 3 units at 0.1 a step.
    EXPECT_NEAR(exitStep - enterStep, 30, 2);
    EXPECT_EQ(volumeHears->heard.front(), "Enter:Board");
    EXPECT_EQ(volumeHears->heard.back(), "Exit:Board");
    // The mover hears the same on the collider's object and on the body's object.
    for (Recorder* side : {boardHears, riderHears}) {
        EXPECT_EQ(side->enters, 1);
        // Comparing with the volume's count, not a fixed number, keeps this true for both ways of
        // moving, whose enter step may differ slightly.
        EXPECT_EQ(side->stays, volumeHears->stays);
        EXPECT_EQ(side->exits, 1);
        EXPECT_EQ(side->heard.front(), "Enter:Volume");
    }
    EXPECT_TRUE(boardHears->contacts.empty()) << "a trigger reports no contacts";
    EXPECT_NEAR(rider.GetTransform().Position().z, 24.0f, 0.05f) << "and does not stop what passes";
}

INSTANTIATE_TEST_SUITE_P(KinematicOrDynamic, TriggerPassTest, ::testing::Bool());

TEST_F(ContactTest, AVolumeMovedByCodeOverASleepingBodyEntersAndLeavesIt) {
    Ground();
    GameObject& box = FallingBox("Box", {0.0f, 0.5f, 0.0f});
    Step(300);
    // If the box were still awake here, the test would pass without showing that a sleeping body
    // is noticed.
    ASSERT_TRUE(box.GetComponent<Rigidbody>()->IsSleeping());
    GameObject& volume = Make("Volume", {0.0f, 0.5f, 10.0f});
    auto* trigger = volume.AddComponent<BoxCollider>();
    trigger->SetSize({3.0f, 3.0f, 3.0f});
    trigger->SetIsTrigger(true);
    auto* hears = volume.AddComponent<Recorder>();
    // At z 10 the volume reaches only from 8.5 to 11.5, so these two steps must add nothing to the
    // list.
    Step(2);
    volume.GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    // Three steps inside give one enter and two stays. After the next move the first step gives
    // the exit and the second gives nothing.
    Step(3);
    volume.GetTransform().SetPosition({0.0f, 0.5f, -10.0f});
    Step(2);
    EXPECT_EQ(hears->heard, (std::vector<std::string>{"Enter:Box", "Stay:Box", "Stay:Box", "Exit:Box"}));
}

// Logs "Listener<-Other" into one list shared by every object, to see the order across objects.
class SharedLog : public Behaviour {
public:
    // Must be set before the first step, since the callback uses it unchecked. It points at a list
    // owned by the test.
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& aOther) override {
        log->push_back(GetGameObject().Name() + "<-" + aOther.GetGameObject().Name());
    }
};

TEST_F(ContactTest, PairsAreToldInTheOrderTheirCollidersJoinedLowerSideFirst) {
    std::vector<std::string> log;
    auto listen = [&](GameObject& aObject) { aObject.AddComponent<SharedLog>()->log = &log; };
    // Objects are made in the order Late, Volume, Early, and listeners are added in that order
    // too, while colliders join in another. Neither of the first two orders can therefore produce
    // the expected list.
    GameObject& late = Make("Late", {0.0f, 0.0f, 0.0f});
    GameObject& volume = Make("Volume", {0.0f, 0.0f, 0.0f});
    GameObject& early = Make("Early", {3.0f, 0.0f, 0.0f});
    // Joining order: Early's collider, the volume's, Late's.
    Body(early).SetIsKinematic(true);
    early.AddComponent<SphereCollider>();
    auto* box = volume.AddComponent<BoxCollider>();
    // Spans x from -3 to 3, so it overlaps the sphere at 0 and the one at 3. Those two are 3 units
    // apart and do not touch each other, which leaves exactly two pairs.
    box->SetSize({6.0f, 1.0f, 1.0f});
    box->SetIsTrigger(true);
    Body(late).SetIsKinematic(true);
    late.AddComponent<SphereCollider>();
    for (GameObject* object : {&late, &volume, &early}) listen(*object);
    Step();
    // Numbering colliders by joining gives Early 0, Volume 1, Late 2. Pair 0-1 comes before pair
    // 1-2, and within each pair the lower number hears first, so the volume speaks second in one
    // and first in the other.
    EXPECT_EQ(log, (std::vector<std::string>{"Early<-Volume", "Volume<-Early", "Volume<-Late", "Late<-Volume"}));
}

TEST_F(ContactTest, StaticCollidersMeetNoOtherStaticCollider) {
    GameObject& volume = Make("Volume", {});
    volume.AddComponent<BoxCollider>()->SetIsTrigger(true);
    auto* hears = volume.AddComponent<Recorder>();
    Make("Wall", {}).AddComponent<BoxCollider>();
    // Both boxes sit at the origin and neither has a Rigidbody, so a full overlap and the trigger
    // flag are still not enough to form a pair.
    Step(5);
    EXPECT_TRUE(hears->heard.empty());
}

TEST_F(ContactTest, TheLayerMatrixKeepsADeadBodyFromHittingAnIgnoredLayer) {
    ProjectSettings& settings = world.Settings();
    settings.SetLayerName(8, "Dead");
    settings.SetLayerName(9, "Track");
    settings.SetLayersCollide(8, 9, false);
    GameObject& track = Ground();
    track.SetLayer(9);
    auto* trackHears = track.AddComponent<Recorder>();

    GameObject& alive = FallingBox("Alive", {-3.0f, 2.0f, 0.0f});
    GameObject& dead = FallingBox("Dead", {3.0f, 2.0f, 0.0f});
    dead.SetLayer(8);
    Step(90);
    EXPECT_NEAR(alive.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_LT(dead.GetTransform().Position().y, -5.0f) << "the dead body fell through the track";
    // The track hears nothing of the dead body either: an ignored pair is silent as well as not
    // solid.
    EXPECT_EQ(trackHears->heard, std::vector<std::string>{"Contact:Alive"});
}

TEST_F(ContactTest, ALayerChangeTakesEffectAtTheNextStep) {
    world.Settings().SetLayerName(8, "Dead");
    world.Settings().SetLayersCollide(8, 0, false);
    Ground();
    GameObject& box = FallingBox("Box", {0.0f, 0.6f, 0.0f});
    Step(60);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.05f);
    // The box already rests on the ground, so the change has to end a touch in progress, not just
    // prevent a new one.
    box.SetLayer(8);
    Step(60);
    EXPECT_LT(box.GetTransform().Position().y, -3.0f);
    box.SetLayer(0);  // back among the living: it meets the ground's layer again
    GameObject& catcher = Make("Catcher", {0.0f, -20.0f, 0.0f});
    catcher.AddComponent<BoxCollider>()->SetSize({10.0f, 1.0f, 10.0f});
    Step(180);
    // The catcher is 1 high and centred at -20, so its top is at -19.5; the box's centre rests 0.5
    // above that, at -19.
    EXPECT_NEAR(box.GetTransform().Position().y, -19.0f, 0.05f);
}

// Ways a collider can leave while it overlaps a trigger volume; each must end the overlap with
// exactly one exit on both sides that still exist, and nothing after.
struct LeaveCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::function<void(GameObject& aRider)> leave;
    // False where the rider's own listener is not examined: its object is destroyed or inactive by
    // then.
    bool riderHearsExit;
};

class LeavingOverlapTest : public PhysicsTestWorld, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingOverlapTest, ALeavingColliderEndsItsOverlapsWithExitCallbacks) {
    GameObject& volume = Make("Volume", {});
    auto* box = volume.AddComponent<BoxCollider>();
    box->SetSize({4.0f, 4.0f, 4.0f});
    box->SetIsTrigger(true);
    auto* volumeHears = volume.AddComponent<Recorder>();
    GameObject& rider = Make("Rider", {});
    Body(rider).SetIsKinematic(true);
    rider.AddComponent<SphereCollider>();
    auto* riderHears = rider.AddComponent<Recorder>();
    Step(3);
    ASSERT_EQ(volumeHears->enters, 1);
    // Three steps inside: one enter, then two stays.
    ASSERT_EQ(volumeHears->stays, 2);

    GetParam().leave(rider);
    Step(3);
    // Stays are not counted after leaving, because a destroy waits for the end of the frame and
    // another stay may come before the exit.
    EXPECT_EQ(volumeHears->exits, 1);
    EXPECT_EQ(volumeHears->heard.back(), "Exit:Rider") << "nothing after the exit";
    // Also guards the pointer: once the rider object is destroyed, its recorder is freed with it
    // and must not be read.
    if (GetParam().riderHearsExit) {
        EXPECT_EQ(riderHears->exits, 1);
        EXPECT_EQ(riderHears->heard.back(), "Exit:Volume");
    }
}

// With the body disabled the collider itself stays enabled. The volume has no Rigidbody either, so
// no active body is left in the pair and the overlap has to end.
INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingOverlapTest,
    ::testing::Values(LeaveCase{"ObjectDestroyed", [](GameObject& r) { Destroy(&r); }, false},
                      LeaveCase{"ColliderDestroyed", [](GameObject& r) { Destroy(r.GetComponent<Collider>()); }, true},
                      LeaveCase{"ObjectDeactivated", [](GameObject& r) { r.SetActive(false); }, false},
                      LeaveCase{"ColliderDisabled", [](GameObject& r) { r.GetComponent<Collider>()->SetEnabled(false); },
                                true},
                      LeaveCase{"BodyDisabled", [](GameObject& r) { r.GetComponent<Rigidbody>()->SetEnabled(false); },
                                true}),
    [](const auto& aInfo) { return std::string(aInfo.param.name); });

// A coin that takes itself away when a rider enters it, and a rider that destroys what it meets.
class Coin : public Behaviour {
public:
    void OnTriggerEnter(Collider&) override { GetGameObject().SetActive(false); }
};

// Destroys only objects tagged as breakable, so the untagged coins are left to deactivate
// themselves.
class Wrecker : public Behaviour {
public:
    void OnTriggerEnter(Collider& aOther) override {
        if (aOther.CompareTag("Breakable")) Destroy(&aOther.GetGameObject());
    }
};

TEST_F(ContactTest, CallbacksMayDeactivateOrDestroyObjects) {
    GameObject& rider = Make("Rider", {});
    Rigidbody& body = Body(rider);
    body.SetUseGravity(false);
    rider.AddComponent<SphereCollider>();
    auto* riderHears = rider.AddComponent<Recorder>();
    GameObject* coins[3];
    for (int i = 0; i < 3; ++i) {
        // Coins sit at z 2.0, 2.2 and 2.4, closer together than a sphere is wide, so the rider is
        // still within reach of one when it enters the next.
        coins[i] = &Make("Coin" + std::to_string(i), {0.0f, 0.0f, 2.0f + 0.2f * static_cast<float>(i)});
        coins[i]->AddComponent<SphereCollider>()->SetIsTrigger(true);
        coins[i]->AddComponent<Coin>();
    }
    GameObject& crate = Make("Crate", {0.0f, 0.0f, 6.0f});
    crate.SetTag("Breakable");
    crate.AddComponent<BoxCollider>()->SetIsTrigger(true);
    rider.AddComponent<Wrecker>();
    body.SetVelocity({0.0f, 0.0f, 5.0f});
    // Two seconds at 5 units per second carry the rider to about z 10, well past the crate at 6.
    Step(120);

    for (GameObject* coin : coins) EXPECT_FALSE(coin->ActiveSelf());
    // Three coins and one crate.
    EXPECT_EQ(riderHears->enters, 4);
    EXPECT_EQ(riderHears->exits, 4) << "every overlap that began has ended";
    // Looked up by name because the crate reference dangles once the object is freed. The coin
    // pointers stay usable, as those objects were only deactivated.
    EXPECT_EQ(world.Find("Crate"), nullptr) << "destroyed at the end of its frame";
}

} // namespace
} // namespace PhysicsTesting
