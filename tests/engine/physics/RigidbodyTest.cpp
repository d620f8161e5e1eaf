/*
 * Exercises Rigidbody in a stepping world: falling and resting, forces, constraints, kinematic
 * motion, and how a body keeps up with colliders, parents and activation that change at run time.
 * The tests build objects with the fixture's helpers, step a set number of 1/60 s frames, and
 * compare transforms, velocities or recorded contacts with values that can be worked out by hand.
 * Where several inputs share one scenario, a small case struct or a bool feeds a parameterised
 * test.
 */
#include <cmath>
#include <functional>

#include "engine/path/PathComponent.h"
#include "engine/path/RoadMeshCreator.h"
#include "tests/engine/physics/PhysicsTestWorld.h"
#include "tests/engine/render/LogCapture.h"

namespace PhysicsTesting {
namespace {

using RigidbodyTest = PhysicsTestWorld;

constexpr float kGravity = 9.81f;

TEST_F(RigidbodyTest, BodyFallingUnderGravityLandsOnTheRoadMeshAndRests) {
    // A winding, gently climbing road: the path's road generator hands its mesh to the collider.
    GameObject& road = Make("Road", {});
    road.SetTag("Ground");
    auto* pathComponent = road.AddComponent<PathComponent>();
    for (Vector3 anchor : {Vector3{0, 0, 0}, Vector3{6, 1, 20}, Vector3{-4, 2, 40}, Vector3{0, 2, 60}})
        pathComponent->anchors.push_back({anchor});
    auto* collider = road.AddComponent<MeshCollider>();
    // No step has run yet: adding the creator must be enough to generate the mesh and hand it to
    // the collider that was added before it.
    auto* creator = road.AddComponent<RoadMeshCreator>();
    ASSERT_FALSE(creator->Mesh()->Empty());
    EXPECT_EQ(collider->Mesh(), creator->Mesh());

    Vector3 onRoad = pathComponent->Path().GetPointAtDistance(25.0f, EndOfPathInstruction::Stop);
    // The box starts 6 above the road and its half height is 0.5, so it falls about 5.5, which
    // takes roughly sqrt(2 x 5.5 / 9.81) = 1.06 s. After the first 30 steps it is therefore still
    // in the air, moving down at about 9.81 x 0.5 = 4.9.
    GameObject& box = FallingBox("Box", onRoad + Vector3{0, 6, 0});
    auto* recorder = box.AddComponent<Recorder>();
    auto& body = *box.GetComponent<Rigidbody>();

    Step(30);
    EXPECT_LT(body.Velocity().y, -3.0f) << "falling freely at first";
    Step(210);  // 4 s in all
    EXPECT_LT(body.Velocity().Magnitude(), 0.05f);
    EXPECT_LT(body.AngularVelocity().Magnitude(), 0.05f);
    // Resting on the road's top face: half the box above the surface, close to where it fell.
    Vector3 at = box.GetTransform().Position();
    EXPECT_NEAR(at.y, onRoad.y + 0.5f, 0.1f);
    EXPECT_NEAR(at.x, onRoad.x, 1.0f);
    EXPECT_NEAR(at.z, onRoad.z, 1.0f);
    // A bounce that left the road and met it again would add a second entry. The checks below also
    // index the first contact, so the test must stop if there is none.
    ASSERT_EQ(recorder->contacts.size(), 1u) << "one contact-enter for the whole landing";
    EXPECT_EQ(recorder->contacts[0].Tag(), "Ground");
    EXPECT_GT(recorder->contacts[0].impulse.y, 0.0f) << "the road pushed the box up";
}

TEST_F(RigidbodyTest, AMeshWithBrokenIndicesIsRefusedWithAnError) {
    LogCapture log;
    auto mesh = std::make_shared<MeshData>();
    mesh->positions = {{-5, 0, -5}, {5, 0, -5}, {0, 0, 5}};
    // Three positions make 0 to 2 the valid indices, so 3 is the first one out of range.
    mesh->indices = {0, 1, 3};
    GameObject& road = Make("Road", {});
    auto* collider = road.AddComponent<MeshCollider>();
    collider->SetMesh(mesh);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("index 3"), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(collider->Mesh(), nullptr);
    GameObject& box = FallingBox("Box", {0.0f, 1.0f, 0.0f});
    Step(60);
    // One second of free fall covers about 4.9, which puts the box near y = -3.9. A surface left
    // at y = 0 would have stopped it at 0.5.
    EXPECT_LT(box.GetTransform().Position().y, -2.0f) << "nothing to land on";
}

// Tall is 1 x 2 = 2 high, so its centre rests at 1. Ball has radius 0.5 x 3 = 1.5, while its
// centre offset takes the y scale of 1 and stays 0.5, so its origin rests at 1.5 - 0.5 = 1.
TEST_F(RigidbodyTest, CollidersTakeTheirObjectsScale) {
    Ground();
    GameObject& tall = Make("Tall", {-2.0f, 3.0f, 0.0f});
    tall.GetTransform().SetLocalScale({1.0f, 2.0f, 1.0f});
    Body(tall);
    tall.AddComponent<BoxCollider>();
    GameObject& ball = Make("Ball", {2.0f, 3.0f, 0.0f});
    ball.GetTransform().SetLocalScale({3.0f, 1.0f, 1.0f});  // the largest axis scales the radius
    Body(ball);
    ball.AddComponent<SphereCollider>()->SetCenter({0.0f, 0.5f, 0.0f});
    Step(180);
    EXPECT_NEAR(tall.GetTransform().Position().y, 1.0f, 0.05f);
    EXPECT_NEAR(ball.GetTransform().Position().y, 1.0f, 0.05f) << "radius 1.5, centre 0.5 above the origin";
}

// A kinematic body moved along +x (by MovePosition, or by code moving its transform) meets a
// dynamic box resting on the ground and shoves it along.
class KinematicPushTest : public PhysicsTestWorld, public ::testing::WithParamInterface<bool> {};

TEST_P(KinematicPushTest, KinematicBodyIgnoresGravityAndPushesADynamicOne) {
    const bool useMovePosition = GetParam();
    Ground();
    GameObject& pusher = Make("Pusher", {0.0f, 0.5f, 0.0f});
    Rigidbody& kinematic = Body(pusher);
    kinematic.SetIsKinematic(true);
    pusher.AddComponent<BoxCollider>();
    // The crate's near face is at 1.6 - 0.5 = 1.1 and the pusher's front face at 0.5, so they
    // start 0.6 apart and meet after about 0.2 s of motion.
    GameObject& crate = FallingBox("Crate", {1.6f, 0.5f, 0.0f});

    Step(10);
    EXPECT_FLOAT_EQ(pusher.GetTransform().Position().y, 0.5f) << "gravity has no hold on a kinematic body";
    for (int i = 1; i <= 120; ++i) {  // 2 s at 3 units per second
        // Computed from i and not summed step by step, so rounding does not build up. The last
        // step gives 3 x 120 / 60 = 6.
        Vector3 next{3.0f * kStep * static_cast<float>(i), 0.5f, 0.0f};
        if (useMovePosition) kinematic.MovePosition(next);
        else pusher.GetTransform().SetPosition(next);
        Step();
    }
    EXPECT_NEAR(pusher.GetTransform().Position().x, 6.0f, 1e-4f);
    EXPECT_FLOAT_EQ(pusher.GetTransform().Position().y, 0.5f);
    float crateX = crate.GetTransform().Position().x;
    // Both boxes are 1 wide, so their centres are 1 apart when they touch. The limit of 0.9 leaves
    // room for a slight overlap.
    EXPECT_GT(crateX, 6.0f + 0.9f) << "the crate went ahead of the pusher";
    EXPECT_LT(crateX, 6.0f + 3.0f) << "and was pushed, not launched";
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.1f);
}

// Bool() runs the test for false, which moves the transform, and for true, which uses
// MovePosition.
INSTANTIATE_TEST_SUITE_P(ByMovePositionOrTransform, KinematicPushTest, ::testing::Bool());

TEST_F(RigidbodyTest, FrozenWorldZHoldsWhileAParentMovesTheBodyAlongZ) {
    // The rider's layout: a root moved by code along the path, a board body below it that may slide
    // sideways and fall, but never drift along z on its own.
    GameObject& root = Make("Root", {});
    GameObject& board = Make("Board", {0.0f, 5.0f, 0.0f}, &root.GetTransform());
    Rigidbody& body = Body(board);
    board.AddComponent<BoxCollider>();
    body.SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
    body.SetVelocity({1.0f, 0.0f, 4.0f});
    body.AddForce({0.0f, 0.0f, 3.0f}, ForceMode::Impulse);
    // No step has run since the calls, so the frozen axis must read zero as soon as they return
    // and not only after the next simulation step.
    EXPECT_EQ(body.Velocity().z, 0.0f) << "neither a set velocity nor an impulse moves a frozen axis";

    for (int i = 1; i <= 60; ++i) {
        // The root moves 0.5 per step, or 30 units per second. The board must get its world z from
        // this alone, which is why its local z has to stay 0 on each step.
        root.GetTransform().SetPosition({0.0f, 0.0f, 0.5f * static_cast<float>(i)});
        Step();
        ASSERT_NEAR(board.GetTransform().Position().z, 0.5f * static_cast<float>(i), 1e-4f) << "step " << i;
        ASSERT_NEAR(board.GetTransform().LocalPosition().z, 0.0f, 1e-4f) << "step " << i;
    }
    EXPECT_EQ(body.Velocity().z, 0.0f);
    EXPECT_NEAR(board.GetTransform().Position().x, 1.0f, 0.02f) << "its own sideways motion is kept";
    // There is no ground here, so the board falls freely for one second and loses 0.5 x 9.81 = 4.9
    // of its 5 units of height.
    EXPECT_NEAR(board.GetTransform().Position().y, 5.0f - 0.5f * kGravity, 0.1f) << "and so is its fall";
    EXPECT_LT(Quaternion::Angle(board.GetTransform().Rotation(), Quaternion::Identity()), 0.01f);
}

TEST_F(RigidbodyTest, ABoardCarriedAlongTheRoadByItsParentRidesItSmoothly) {
    // The rider's case: the path follower moves the root along the road at speed; the board body
    // below it rests on the road under gravity, frozen along z and in rotation.
    GameObject& road = Make("Road", {});
    road.SetTag("Ground");
    auto* pathComponent = road.AddComponent<PathComponent>();
    // The anchors reach z = 200 and the ride ends at 0.5 x 300 = 150, so the board does not run
    // off the end of the road.
    for (Vector3 anchor : {Vector3{0, 0, 0}, Vector3{0, 0, 100}, Vector3{0, 0, 200}}) pathComponent->anchors.push_back({anchor});
    road.AddComponent<MeshCollider>();
    road.AddComponent<RoadMeshCreator>();
    GameObject& root = Make("Root", {});
    GameObject& board = Make("Board", {0.0f, 0.1f, 0.0f}, &root.GetTransform());
    Rigidbody& body = Body(board);
    body.SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
    // The board is 0.2 high, so with its centre at y = 0.1 its underside starts level with the
    // road at y = 0. The limits of 0.05 and 0.15 below allow half of that half height either way.
    board.AddComponent<BoxCollider>()->SetSize({0.7f, 0.2f, 1.8f});
    auto* hears = board.AddComponent<Recorder>();
    Step(30);
    // The two start values are deliberately the wrong way round: any height between 0 and 1
    // replaces both on the first step, so the limits come from the ride itself.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 1; i <= 300; ++i) {  // 5 s at 30 units per second
        root.GetTransform().SetPosition({0.0f, 0.0f, 0.5f * static_cast<float>(i)});
        Step();
        lowest = std::min(lowest, board.GetTransform().Position().y);
        highest = std::max(highest, board.GetTransform().Position().y);
    }
    EXPECT_NEAR(board.GetTransform().Position().z, 150.0f, 1e-3f);
    EXPECT_GT(lowest, 0.05f) << "never sinks into the road";
    EXPECT_LT(highest, 0.15f) << "never hops off it";
    // The list covers the settling and the whole ride, 330 steps, so a contact lost and regained
    // anywhere on the way would show up as a second entry.
    EXPECT_EQ(hears->heard, std::vector<std::string>{"Contact:Road"}) << "one landing, then a steady contact";
}

struct ImpulseCase {
    const char* name;
    float mass;
    Vector3 force;
    ForceMode mode;
    Vector3 velocity;  // expected right after the call
};

class ForceModeTest : public PhysicsTestWorld, public ::testing::WithParamInterface<ImpulseCase> {};

TEST_P(ForceModeTest, InstantModesChangeTheVelocityAtOnce) {
    const ImpulseCase& c = GetParam();
    GameObject& board = Make("Board", {0.0f, 10.0f, 0.0f});
    Rigidbody& body = Body(board, c.mass);
    board.AddComponent<BoxCollider>();
    Step();  // in the simulation, at rest
    // The step above ran with gravity and left a downward velocity of about 9.81 / 60 = 0.16. It
    // is cleared here so that the next reading shows the effect of AddForce alone.
    body.SetVelocity({});
    body.AddForce(c.force, c.mode);
    Vector3 v = body.Velocity();
    EXPECT_NEAR(v.x, c.velocity.x, 1e-5f);
    EXPECT_NEAR(v.y, c.velocity.y, 1e-5f);
    EXPECT_NEAR(v.z, c.velocity.z, 1e-5f);
    Step();
    // One step of gravity takes off 0.1635, so the first case goes from 10 to about 9.84. A force
    // still acting in this step would show as a different value.
    EXPECT_NEAR(body.Velocity().y, c.velocity.y - kGravity * kStep, 1e-4f) << "then gravity takes over";
}

// Impulse divides by the mass and VelocityChange does not: (0, 10, 10) on a mass of 2 gives (0, 5,
// 5), while (3, 0, -1) on the same mass arrives unchanged.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ImpulseCase{"UpForwardTimesTenOnOneKilo", 1.0f, (Vector3::Up() + Vector3::Forward()) * 10.0f,
                                  ForceMode::Impulse, {0.0f, 10.0f, 10.0f}},
                      ImpulseCase{"ImpulseOnTwoKilos", 2.0f, (Vector3::Up() + Vector3::Forward()) * 10.0f,
                                  ForceMode::Impulse, {0.0f, 5.0f, 5.0f}},
                      ImpulseCase{"VelocityChangeIgnoresMass", 2.0f, {3.0f, 0.0f, -1.0f}, ForceMode::VelocityChange,
                                  {3.0f, 0.0f, -1.0f}}),
    [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(RigidbodyTest, AForceActsOverTheNextStepOnly) {
    GameObject& board = Make("Board", {});
    Rigidbody& body = Body(board, 2.0f);
    body.SetUseGravity(false);
    board.AddComponent<SphereCollider>();
    // Without a mode this is a continuous force, spread over one step: 120 / 2 x 1/60 = 1. If it
    // were applied again in the second step, the velocity would reach 2.
    body.AddForce({120.0f, 0.0f, 0.0f});
    EXPECT_EQ(body.Velocity().x, 0.0f) << "nothing happens before the step";
    Step();
    EXPECT_NEAR(body.Velocity().x, 120.0f / 2.0f * kStep, 1e-4f);
    Step();
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-4f) << "the force is used up";
}

TEST_F(RigidbodyTest, ChildColliderJoinsTheNearestBodyAboveIt) {
    Ground();
    GameObject& rider = Make("Rider", {0.0f, 5.0f, 0.0f});
    Rigidbody& body = Body(rider);
    auto* riderHears = rider.AddComponent<Recorder>();
    // Two levels down, with an offset: the body's shape is this sphere, 1.5 below its origin.
    GameObject& pivot = Make("Pivot", {0.0f, 4.0f, 0.0f}, &rider.GetTransform());
    GameObject& feet = Make("Feet", {0.0f, 3.5f, 0.0f}, &pivot.GetTransform());
    auto* sphere = feet.AddComponent<SphereCollider>();
    auto* feetHear = feet.AddComponent<Recorder>();

    Step(180);
    // Pivot has no body of its own, so the search upwards has to pass it and go on to Rider.
    EXPECT_EQ(sphere->AttachedRigidbody(), &body);
    // The sphere's radius is 0.5, so its centre rests at 0.5, and the rider's origin is 1.5
    // higher, at 2.
    EXPECT_NEAR(rider.GetTransform().Position().y, 2.0f, 0.05f) << "the body rests on its child's sphere";
    EXPECT_NEAR(feet.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_EQ(feetHear->heard, std::vector<std::string>{"Contact:Ground"}) << "the collider's object hears it";
    EXPECT_EQ(riderHears->heard, std::vector<std::string>{"Contact:Ground"}) << "and so does the body's object";
}

TEST_F(RigidbodyTest, ABodysShapeFollowsItsCollidersAsTheyJoinAndLeave) {
    Ground();
    GameObject& box = FallingBox("Box", {0.0f, 0.5f, 0.0f});
    Rigidbody& body = *box.GetComponent<Rigidbody>();
    Step(30);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.05f) << "resting on its one box";

    // A second collider, on a child 1.5 below: the body now stands on that sphere.
    body.SetPosition({0.0f, 3.0f, 0.0f});
    // The sphere reaches 1.5 + 0.5 = 2 below the box's centre, further than the box's own 0.5, so
    // the body comes to rest at y = 2 and not at 0.5.
    auto* stilt = Make("Stilt", {0.0f, 1.5f, 0.0f}, &box.GetTransform()).AddComponent<SphereCollider>();
    Step(120);
    EXPECT_NEAR(box.GetTransform().Position().y, 2.0f, 0.05f);

    // Nothing here moves or wakes the resting body. The loss of the collider alone has to set it
    // falling from 2 to 0.5.
    Destroy(stilt);  // back to its box alone
    Step(120);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.05f);

    // The ground is still there, but a body without a shape falls through it: one second takes it
    // from 0.5 to about -4.4.
    Destroy(box.GetComponent<BoxCollider>());  // its last collider: nothing is left to stand on
    Step(60);
    EXPECT_LT(box.GetTransform().Position().y, -2.0f);
}

// A crate put away (deactivated, as a pool does) and taken out again elsewhere: it falls from
// its new place, lands on the ground with a new contact, and rests on the shape it has then
// (what changed while it was away: nothing, its scale, its collider's size).
struct ReturnCase {
    const char* name;
    // Runs while the crate is inactive, so the change must be picked up when the crate is
    // activated again.
    std::function<void(GameObject&)> whileAway;
    float restingHeight;  // of its centre, half its height
};

class PoolReturnTest : public PhysicsTestWorld, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(PoolReturnTest, ACrateTakenOutAgainFallsFromItsNewPlaceAndRestsOnItsShapeThen) {
    // The recorder sits on the ground, which stays active throughout, so one list holds the
    // landings from before and after the crate was away.
    auto* ground = Ground().AddComponent<Recorder>();
    GameObject& crate = FallingBox("Crate", {0.0f, 2.0f, 0.0f});
    Rigidbody& body = *crate.GetComponent<Rigidbody>();
    Step(120);
    ASSERT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f);
    ASSERT_EQ(ground->heard, std::vector<std::string>{"Contact:Crate"});

    crate.SetActive(false);
    Step(5);
    GetParam().whileAway(crate);
    // Set while the crate is inactive. On activation the body must start from this pose and not
    // from its last simulated one at x = 0.
    crate.GetTransform().SetPosition({10.0f, 4.0f, 0.0f});
    crate.SetActive(true);
    Step(10);
    // Ten steps of gravity give about 9.81 / 6 = 1.6 downwards, so a body that stayed at rest
    // after its return would fail here.
    EXPECT_LT(body.Velocity().y, -1.0f) << "falling from its new place";
    EXPECT_NEAR(crate.GetTransform().Position().x, 10.0f, 1e-4f);
    Step(170);
    EXPECT_NEAR(crate.GetTransform().Position().y, GetParam().restingHeight, 0.05f);
    EXPECT_NEAR(crate.GetTransform().Position().x, 10.0f, 0.05f);
    EXPECT_LT(body.Velocity().Magnitude(), 0.05f);
    EXPECT_EQ(ground->heard, (std::vector<std::string>{"Contact:Crate", "Contact:Crate"})) << "a new landing";
}

// The heights follow from the shape the crate has on its return: 1 x 3 / 2 = 1.5 for the scale and
// 2 / 2 = 1 for the size.
INSTANTIATE_TEST_SUITE_P(
    WhileAway, PoolReturnTest,
    ::testing::Values(ReturnCase{"Nothing", [](GameObject&) {}, 0.5f},
                      ReturnCase{"Scale", [](GameObject& c) { c.GetTransform().SetLocalScale({1.0f, 3.0f, 1.0f}); }, 1.5f},
                      ReturnCase{"Size", [](GameObject& c) { c.GetComponent<BoxCollider>()->SetSize({1.0f, 2.0f, 1.0f}); },
                                 1.0f}),
    [](const ::testing::TestParamInfo<ReturnCase>& aInfo) { return std::string(aInfo.param.name); });

TEST_F(RigidbodyTest, ColliderWithoutABodyIsStaticAndFollowsCodeThatMovesIt) {
    GameObject& shelf = Make("Shelf", {0.0f, 0.0f, 0.0f});
    shelf.AddComponent<BoxCollider>()->SetSize({4.0f, 1.0f, 4.0f});
    GameObject& box = FallingBox("Box", {0.0f, 3.0f, 0.0f});
    // The fall of 2 units takes only about 0.64 s. The rest of the 5 s lets the box come to rest
    // and fall asleep, which the next steps depend on.
    Step(300);
    EXPECT_NEAR(box.GetTransform().Position().y, 1.0f, 0.05f);
    ASSERT_TRUE(box.GetComponent<Rigidbody>()->IsSleeping()) << "at rest long enough to sleep";
    // The box itself is not touched, so moving the shelf has to wake it, or it would hang in the
    // air at y = 1. The shelf's top goes from 0.5 to -1.5, and the box rests half a unit above
    // that.
    shelf.GetTransform().SetPosition({0.0f, -2.0f, 0.0f});  // moved away by code
    Step(120);
    EXPECT_NEAR(box.GetTransform().Position().y, -1.0f, 0.05f) << "the box fell onto the shelf where it went";
}

// A shelf reparented at run time, its local pose kept, moves with its new parent: into a body's
// shape, out of one, or from one body to another.
struct ReparentCase {
    const char* name;
    bool fromBody;
    bool toBody;
};

class ColliderReparentTest : public PhysicsTestWorld, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(ColliderReparentTest, TheColliderMovesToItsNewParentsPlace) {
    // The return type is spelled out because the lambda would otherwise return a GameObject by
    // value and not a reference to the one in the world.
    auto holder = [&](const char* aName, Vector3 aPosition, bool aBody) -> GameObject& {
        GameObject& object = Make(aName, aPosition);
        // A kinematic holder does not fall, so the shelf's place depends on its parent alone.
        if (aBody) Body(object).SetIsKinematic(true);
        return object;
    };
    GameObject& from = holder("From", {0.0f, 0.0f, 0.0f}, GetParam().fromBody);
    GameObject& to = holder("To", {10.0f, 0.0f, 0.0f}, GetParam().toBody);
    GameObject& shelf = Make("Shelf", {0.0f, 0.0f, 0.0f}, &from.GetTransform());
    auto* box = shelf.AddComponent<BoxCollider>();
    box->SetSize({4.0f, 1.0f, 4.0f});
    // Lets the shelf join the simulation under its first parent, so that the change below happens
    // to a collider already in use.
    Step();

    // Passing false keeps the local pose. The shelf's local position is 0, so it jumps from x = 0
    // to its new parent's x = 10.
    shelf.GetTransform().SetParent(&to.GetTransform(), false);
    GameObject& overNew = FallingBox("OverNew", {10.0f, 3.0f, 0.0f});
    GameObject& overOld = FallingBox("OverOld", {0.0f, 3.0f, 0.0f});
    Step(120);
    EXPECT_EQ(box->AttachedRigidbody(), GetParam().toBody ? to.GetComponent<Rigidbody>() : nullptr);
    if (GetParam().fromBody) {
        EXPECT_TRUE(from.GetComponent<Rigidbody>()->AttachedColliders().empty());
    }
    EXPECT_NEAR(overNew.GetTransform().Position().y, 1.0f, 0.05f) << "it landed on the shelf where it went";
    EXPECT_LT(overOld.GetTransform().Position().y, -2.0f) << "nothing is left where the shelf was";
}

INSTANTIATE_TEST_SUITE_P(Hierarchy, ColliderReparentTest,
                         ::testing::Values(ReparentCase{"BodyToBody", true, true},
                                           ReparentCase{"BodyToNoBody", true, false},
                                           ReparentCase{"NoBodyToBody", false, true}),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(RigidbodyTest, ABodyReparentedUnderAnotherWritesItsPoseAfterItsNewParent) {
    GameObject& child = FallingBox("Child", {3.0f, 10.0f, 0.0f});  // joins first
    GameObject& parent = FallingBox("Parent", {0.0f, 10.0f, 0.0f});
    Step();
    // The world pose must be kept here: with its local y of 10 kept instead, the child would end
    // up 10 above its parent and fail the check below.
    child.GetTransform().SetParent(&parent.GetTransform());
    Step(30);
    EXPECT_NEAR(child.GetTransform().Position().y, parent.GetTransform().Position().y, 1e-3f)
        << "both fall freely side by side; written before its parent, the child would fall twice";
}

TEST_F(RigidbodyTest, SwitchingKinematicOffStartsTheBodyAtRestWhereItIs) {
    Ground();
    GameObject& board = Make("Board", {0.0f, 3.0f, 0.0f});
    Rigidbody& body = Body(board);
    body.SetIsKinematic(true);
    board.AddComponent<BoxCollider>();
    for (int i = 1; i <= 30; ++i) {
        board.GetTransform().SetPosition({0.2f * static_cast<float>(i), 3.0f, 0.0f});
        Step();
    }
    // A move of 0.2 per step at 60 steps per second makes 12 units per second.
    EXPECT_NEAR(body.Velocity().x, 0.2f / kStep, 0.01f) << "a moved kinematic body has the move's velocity";
    // The body must not inherit that velocity. At 12 units per second it would travel well past x
    // = 0.2 x 30 = 6, where the last move left it.
    body.SetIsKinematic(false);
    EXPECT_EQ(body.Velocity(), Vector3::Zero());
    Step(120);
    EXPECT_NEAR(board.GetTransform().Position().x, 6.0f, 0.05f);
    EXPECT_NEAR(board.GetTransform().Position().y, 0.5f, 0.05f) << "it fell straight down onto the ground";
}

} // namespace
} // namespace PhysicsTesting
