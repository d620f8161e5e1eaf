/*
 * Loads physics components from scene JSON and checks their fields, the references between
 * objects, and the error path. Each test passes text to Build, which parses it, builds the scene
 * through SceneFile and activates the scene only when no errors came back. The first test then
 * clones the loaded hierarchy and steps the world, to see that the copy's joint and collider refer
 * to the copy's body and not to the original's.
 */
#include "engine/app/EngineComponents.h"
#include "engine/physics/BallJoint.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace PhysicsTesting {
namespace {

class PhysicsSceneTest : public PhysicsTestWorld {
protected:
    void SetUp() override { RegisterEngineComponents(); }

    // Hands the errors back for the test to judge. json::parse throws on malformed text, so aText
    // must be valid JSON; only wrong scene content comes back as an error.
    std::vector<std::string> Build(const char* aText) {
        Scene& scene = world.CreateScene("Test", false);
        auto errors = SceneFile::Build(world, scene, nlohmann::json::parse(aText), "test.json");
        if (errors.empty()) world.ActivateScene(scene);
        return errors;
    }
};

TEST_F(PhysicsSceneTest, ComponentsReadTheirFieldsFromSceneFiles) {
    auto errors = Build(R"({"objects": [
        {"name": "Pelvis", "transform": {"position": [0, 2, 0]}, "components": [
            {"type": "Rigidbody", "mass": 3, "drag": 0.1, "useGravity": false, "isKinematic": true,
             "constraints": ["FreezePositionZ", "FreezeRotation"]},
            {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 2, 3], "isTrigger": true}],
         "children": [
            {"name": "Leg", "transform": {"position": [0, -1, 0]}, "components": [
                {"type": "Rigidbody"},
                {"type": "CapsuleCollider", "radius": 0.2, "height": 1.5, "direction": "Z"},
                {"type": "BallJoint", "connectedBody": "@Pelvis#Rigidbody", "anchor": [0, 0.5, 0],
                 "axis": [0, 1, 0], "swingLimit": 25, "twistLimit": 10}]}]}]})");
    ASSERT_TRUE(errors.empty()) << errors.front();

    GameObject* pelvis = world.Find("Pelvis");
    auto* body = pelvis->GetComponent<Rigidbody>();
    EXPECT_EQ(body->Mass(), 3.0f);
    EXPECT_FLOAT_EQ(body->Drag(), 0.1f);
    EXPECT_FALSE(body->UseGravity());
    EXPECT_TRUE(body->IsKinematic());
    // The names in the JSON array are combined into one set of flags.
    EXPECT_EQ(body->Constraints(), RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
    auto* box = pelvis->GetComponent<BoxCollider>();
    EXPECT_EQ(box->Size(), (Vector3{1, 2, 3}));
    EXPECT_EQ(box->Center(), (Vector3{0, 0.5f, 0}));
    EXPECT_TRUE(box->IsTrigger());

    GameObject* leg = world.Find("Leg");
    auto* capsule = leg->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->Direction(), CapsuleDirection::Z);
    EXPECT_FLOAT_EQ(capsule->Height(), 1.5f);
    auto* joint = leg->GetComponent<BallJoint>();
    // The text "@Pelvis#Rigidbody" must have resolved to this very component, so the pointers are
    // compared.
    EXPECT_EQ(joint->ConnectedBody(), body);
    EXPECT_EQ(joint->SwingLimit(), 25.0f);

    // An instantiated copy joins its own copied body.
    GameObject* copy = Instantiate(*pelvis);
    ASSERT_NE(copy, nullptr);
    // Searches below the copy's own transform, because two objects named Leg now exist and a
    // search of the whole world could return the original.
    auto* copiedJoint = copy->GetTransform().Find("Leg")->GetGameObject().GetComponent<BallJoint>();
    EXPECT_EQ(copiedJoint->ConnectedBody(), copy->GetComponent<Rigidbody>());
    EXPECT_EQ(copy->GetComponent<Rigidbody>()->Constraints(), body->Constraints());
    // With both hierarchies simulated in one world, each box must still belong to the body of its
    // own object.
    Step(10);
    EXPECT_EQ(box->AttachedRigidbody(), body);
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->AttachedRigidbody(), copy->GetComponent<Rigidbody>());
}

// One bad name costs the whole scene: Build returns the error without activating anything, and the
// world must not contain the board at all.
TEST_F(PhysicsSceneTest, AnUnknownConstraintIsAnErrorNamingTheField) {
    auto errors = Build(R"({"objects": [{"name": "Board", "components": [
        {"type": "Rigidbody", "constraints": ["FreezePositionW"]}]}]})");
    // Stops the test if the count differs, because the checks below read errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("test.json"), std::string::npos);
    EXPECT_NE(errors[0].find("Board"), std::string::npos);
    EXPECT_NE(errors[0].find("constraints"), std::string::npos);
    EXPECT_NE(errors[0].find("FreezePositionZ"), std::string::npos) << "lists the names it knows";
    EXPECT_EQ(world.Find("Board"), nullptr) << "nothing half-loaded";
}

} // namespace
} // namespace PhysicsTesting
