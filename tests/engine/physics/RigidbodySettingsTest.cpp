/*
 * Checks two Rigidbody settings that must leave the body well behaved: constraints set while it is
 * already moving, and a mass of 0 read from a scene file. Both tests change the setting, step the
 * world and read the body's velocity or pose back.
 */
#include <cmath>

#include "engine/app/EngineComponents.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/physics/PhysicsTestWorld.h"
#include "tests/engine/render/LogCapture.h"

namespace PhysicsTesting {
namespace {

using RigidbodySettingsTest = PhysicsTestWorld;

TEST_F(RigidbodySettingsTest, FreezingAxesStopsMotionAlreadyUnderWay) {
    GameObject& box = FallingBox("Box", {0.0f, 10.0f, 0.0f});
    auto& body = *box.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    Step(1);
    body.SetVelocity({0.0f, 0.0f, 5.0f});
    body.SetAngularVelocity({0.0f, 3.0f, 0.0f});
    Step(1);
    body.SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
    // Taken after one moving step, so z is already near 5 / 60 = 0.083. The body has to stop
    // there, not go back to 0.
    float z = box.GetTransform().Position().z;
    float yaw = box.GetTransform().Rotation().EulerAngles().y;
    Step(30);
    EXPECT_NEAR(box.GetTransform().Position().z, z, 1e-4f);
    EXPECT_NEAR(box.GetTransform().Rotation().EulerAngles().y, yaw, 1e-3f);
    EXPECT_EQ(body.Velocity().z, 0.0f);
}

TEST_F(RigidbodySettingsTest, AMassThatIsNotPositiveIsReportedAndReplaced) {
    RegisterEngineComponents();
    LogCapture log;
    Scene& scene = world.CreateScene("Test", false);
    auto errors = SceneFile::Build(world, scene, nlohmann::json::parse(R"({"objects": [{"name": "Board",
        "components": [{"type": "Rigidbody", "mass": 0, "useGravity": false}, {"type": "BoxCollider"}]}]})"),
                                   "test.json");
    // A bad mass is not a build error: it is only logged, and the scene still loads.
    ASSERT_TRUE(errors.empty()) << errors[0];
    world.ActivateScene(scene);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("mass 0 refused"), std::string::npos) << log.Errors()[0];
    auto& body = *world.Find("Board")->GetComponent<Rigidbody>();
    // An impulse changes velocity by impulse / mass, so a result of 2 from an impulse of 2 means
    // that the replacement mass is 1.
    body.AddForce({0.0f, 2.0f, 0.0f}, ForceMode::Impulse);
    Step(1);
    EXPECT_TRUE(std::isfinite(body.Velocity().y));
    EXPECT_NEAR(body.Velocity().y, 2.0f, 1e-3f);
}

} // namespace
} // namespace PhysicsTesting
