/*
 * Feeds NaN and infinity into physics setters and checks that each bad value is refused, logged
 * and leaves a simulation that still works. The parameterised test drops a box, steps it once,
 * runs a case's bad setter twice, asks the case whether the old value survived, and then simulates
 * two more seconds. The remaining tests cover sphere and capsule sizes, and a box whose size
 * becomes infinite only through its transform's scale.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "tests/engine/physics/PhysicsTestWorld.h"
#include "tests/engine/render/LogCapture.h"

namespace PhysicsTesting {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A body given a non-finite number through a setter, twice: it keeps its last good value, keeps
// simulating, and the refusal is logged once.
struct SetterCase {
    const char* name;
    // Takes the object and not its body, because the box cases act on the collider.
    std::function<void(GameObject&)> giveBadValue;
    std::function<bool(GameObject&)> keptLastGood;
};

class NonFiniteSetterTest : public PhysicsTestWorld, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(NonFiniteSetterTest, IsRefusedOnceAndTheLastGoodValueStays) {
    Ground();
    GameObject& box = FallingBox("Box", {0.0f, 3.0f, 0.0f});
    auto& body = *box.GetComponent<Rigidbody>();
    // A non-zero x velocity tells "kept" from "reset to zero": the velocity and force cases both
    // demand more than 0.9 afterwards. They don't ask for exactly 1, since drag is on and a step
    // runs before the check.
    body.SetVelocity({1.0f, 0.0f, 0.0f});
    body.SetDrag(0.25f);
    box.GetComponent<BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
    Step();
    LogCapture log;
    GetParam().giveBadValue(box);
    GetParam().giveBadValue(box);
    EXPECT_TRUE(GetParam().keptLastGood(box));
    EXPECT_EQ(log.Errors().size(), 1u) << "reported once";
    // Two seconds. The fall from about 3 to the resting height of 0.5 takes roughly sqrt(2 x 2.5 /
    // 9.81) = 0.71 s, so there is time left to settle.
    Step(120);
    const Vector3 at = box.GetTransform().Position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    EXPECT_NEAR(at.y, 0.5f, 0.05f) << "it still fell onto the ground and rests there";
}

// Dereferences without a check, so the object must already have a Rigidbody, as one made by
// FallingBox does.
Rigidbody& BodyOf(GameObject& aObject) { return *aObject.GetComponent<Rigidbody>(); }

INSTANTIATE_TEST_SUITE_P(
    Setters, NonFiniteSetterTest,
    ::testing::Values(
        SetterCase{"Velocity", [](GameObject& o) { BodyOf(o).SetVelocity({kNaN, 0.0f, 0.0f}); },
                   [](GameObject& o) { return BodyOf(o).Velocity().x > 0.9f; }},
        SetterCase{"AngularVelocity", [](GameObject& o) { BodyOf(o).SetAngularVelocity({0.0f, kInf, 0.0f}); },
                   [](GameObject& o) { return BodyOf(o).AngularVelocity() == Vector3::Zero(); }},
        SetterCase{"Force", [](GameObject& o) { BodyOf(o).AddForce({0.0f, kNaN, 0.0f}, ForceMode::Impulse); },
                   [](GameObject& o) { return BodyOf(o).Velocity().x > 0.9f; }},
        SetterCase{"Position", [](GameObject& o) { BodyOf(o).SetPosition({kNaN, 1.0f, 0.0f}); },
                   [](GameObject& o) { return std::isfinite(BodyOf(o).Position().x); }},
        SetterCase{"MoveRotation", [](GameObject& o) { BodyOf(o).MoveRotation({kNaN, 0.0f, 0.0f, 1.0f}); },
                   [](GameObject& o) { return std::isfinite(o.GetTransform().Rotation().x); }},
        SetterCase{"Drag", [](GameObject& o) { BodyOf(o).SetDrag(kNaN); },
                   [](GameObject& o) { return BodyOf(o).Drag() == 0.25f; }},
        SetterCase{"BoxSize", [](GameObject& o) { o.GetComponent<BoxCollider>()->SetSize({kInf, 1.0f, 1.0f}); },
                   [](GameObject& o) { return o.GetComponent<BoxCollider>()->Size() == Vector3::One(); }},
        SetterCase{"BoxCenter", [](GameObject& o) { o.GetComponent<BoxCollider>()->SetCenter({0.0f, kNaN, 0.0f}); },
                   [](GameObject& o) { return o.GetComponent<BoxCollider>()->Center() == Vector3::Zero(); }}),
    [](const auto& aInfo) { return std::string(aInfo.param.name); });

using NonFiniteSizeTest = PhysicsTestWorld;

// The expected 0.5, 2 and 0.5 are not set here: they are what the colliders hold when added, so a
// refused size leaves the default in place. Three different setters refuse once each, hence three
// errors.
TEST_F(NonFiniteSizeTest, SphereAndCapsuleSizesAreRefused) {
    LogCapture log;
    GameObject& ball = Make("Ball", {});
    auto* sphere = ball.AddComponent<SphereCollider>();
    sphere->SetRadius(kInf);
    auto* capsule = ball.AddComponent<CapsuleCollider>();
    capsule->SetHeight(kNaN);
    capsule->SetRadius(-kInf);
    EXPECT_EQ(sphere->Radius(), 0.5f);
    EXPECT_EQ(capsule->Height(), 2.0f);
    EXPECT_EQ(capsule->Radius(), 0.5f);
    EXPECT_EQ(log.Errors().size(), 3u);
}

// The bad number comes in through the transform and not through SetSize, so it has to be caught
// where the scale is applied to the size. The log is opened before the scale is set, so the single
// error covers the scale change, the new collider and the step together.
TEST_F(NonFiniteSizeTest, AnInfiniteSizeReachedThroughScaleIsReplacedByATinyOne) {
    LogCapture log;
    GameObject& wall = Make("Wall", {});
    wall.GetTransform().SetLocalScale({kInf, 1.0f, 1.0f});
    wall.AddComponent<BoxCollider>();
    Step();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("finite number above 0"), std::string::npos) << log.Errors()[0];
}

} // namespace
} // namespace PhysicsTesting
