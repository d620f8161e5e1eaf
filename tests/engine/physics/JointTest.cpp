/*
 * Joins bodies with ball and hinge joints and checks that the joints hold while the bodies fall,
 * swing and come to rest. Bodies are built kinematic, joined child to parent, and later set free
 * so the solver takes over. The ragdoll check records where each anchor lies in the connected body
 * before the crash and measures the drift afterwards, so that recording has to happen while the
 * pose is still intact.
 */
#include <cmath>

#include "engine/physics/BallJoint.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace PhysicsTesting {
namespace {

class RagdollTest : public PhysicsTestWorld {
protected:
    // Points at components without owning them. The collider is null until Box or Limb fills it
    // in.
    struct Bone {
        GameObject* object;
        Rigidbody* body;
        Collider* collider;
    };

    // A body part below aParent (null: the ragdoll's root), at a world position.
    Bone& Part(const char* aName, Vector3 aPosition, Bone* aParent, float aMass) {
        GameObject& object = Make(aName, aPosition, aParent ? &aParent->object->GetTransform() : nullptr);
        Rigidbody& body = Body(object, aMass);
        body.SetIsKinematic(true);  // animated until it crashes
        bones.push_back({&object, &body, nullptr});
        // The reference points into the vector, so it dangles once a later part makes the vector
        // grow. A caller that keeps it while adding parts must reserve room first.
        return bones.back();
    }
    Bone& Box(const char* aName, Vector3 aPosition, Vector3 aSize, Bone* aParent, float aMass) {
        Bone& bone = Part(aName, aPosition, aParent, aMass);
        auto* box = bone.object->AddComponent<BoxCollider>();
        box->SetSize(aSize);
        bone.collider = box;
        return bone;
    }
    Bone& Limb(const char* aName, Vector3 aPosition, CapsuleDirection aAlong, Bone* aParent, float aMass) {
        Bone& bone = Part(aName, aPosition, aParent, aMass);
        auto* capsule = bone.object->AddComponent<CapsuleCollider>();
        capsule->SetDirection(aAlong);
        capsule->SetRadius(0.07f);
        // Half the height is 0.21, the offset from a limb's centre to its end that most of the
        // joint anchors use.
        capsule->SetHeight(0.42f);
        bone.collider = capsule;
        return bone;
    }
    // The joint sits on the child and its anchor is given in the child's space. Returning the
    // concrete type lets the caller chain limits that only that kind of joint has.
    template <class J>
    J& Join(Bone& aChild, Bone& aParent, Vector3 aAnchor, Vector3 aAxis) {
        auto* joint = aChild.object->AddComponent<J>();
        joint->SetConnectedBody(aParent.body);
        joint->SetAnchor(aAnchor);
        joint->SetAxis(aAxis);
        joints.push_back(joint);
        return *joint;
    }

    std::vector<Bone> bones;
    std::vector<Joint*> joints;
};

TEST_F(RagdollTest, TenJoinedBodiesCollapseAndSettleWithoutExploding) {
    Ground();
    // Pelvis, chest and limb references stay in use while more bones are added, so the vector must
    // not reallocate. Ten is two trunk parts plus four limbs on each side.
    bones.reserve(10);
    Bone& pelvis = Box("Pelvis", {0.0f, 1.0f, 0.0f}, {0.34f, 0.2f, 0.2f}, nullptr, 3.0f);
    Bone& chest = Box("Chest", {0.0f, 1.42f, 0.0f}, {0.36f, 0.44f, 0.22f}, &pelvis, 3.0f);
    // The anchor is the bottom face of the chest: 1.42 - 0.22 puts it at height 1.20.
    Join<BallJoint>(chest, pelvis, {0.0f, -0.22f, 0.0f}, Vector3::Up()).SetSwingLimit(30.0f);
    for (float side : {-1.0f, 1.0f}) {
        Bone& upperArm = Limb(side < 0 ? "UpperArmL" : "UpperArmR", {side * 0.39f, 1.56f, 0.0f}, CapsuleDirection::X, &chest, 1.0f);
        // Negating the side picks the limb's inner end. On the right, 0.39 - 0.21 = 0.18, which is
        // half the chest's width of 0.36; the forearm then joins at 0.81 - 0.21 = 0.60, the upper
        // arm's outer end.
        Join<BallJoint>(upperArm, chest, {-side * 0.21f, 0.0f, 0.0f}, {side, 0.0f, 0.0f});
        Bone& forearm = Limb(side < 0 ? "ForearmL" : "ForearmR", {side * 0.81f, 1.56f, 0.0f}, CapsuleDirection::X, &upperArm, 1.0f);
        Join<HingeJoint>(forearm, upperArm, {-side * 0.21f, 0.0f, 0.0f}, Vector3::Up()).SetLimits(-120.0f, 0.0f);
        Bone& thigh = Limb(side < 0 ? "ThighL" : "ThighR", {side * 0.1f, 0.69f, 0.0f}, CapsuleDirection::Y, &pelvis, 2.0f);
        Join<BallJoint>(thigh, pelvis, {0.0f, 0.21f, 0.0f}, Vector3{0.0f, -1.0f, 0.0f});
        Bone& shin = Limb(side < 0 ? "ShinL" : "ShinR", {side * 0.1f, 0.25f, 0.0f}, CapsuleDirection::Y, &thigh, 2.0f);
        // The anchor lies at 0.25 + 0.22 = 0.47, midway in the small gap between the shin's top at
        // 0.46 and the thigh's lower end at 0.48.
        Join<HingeJoint>(shin, thigh, {0.0f, 0.22f, 0.0f}, Vector3::Right()).SetLimits(-130.0f, 0.0f);
    }
    for (Bone& bone : bones) bone.collider->SetIsTrigger(true);
    ASSERT_EQ(bones.size(), 10u);

    Step(30);  // standing, animated
    // The tight tolerance shows that neither gravity nor the joints move kinematic bodies.
    EXPECT_NEAR(pelvis.object->GetTransform().Position().y, 1.0f, 1e-5f);

    // Where each joint's anchor sits in the connected body's space, to check the joint holds.
    std::vector<Vector3> anchorsInParent;
    // Filled in the order of the joints list, because the final check pairs the two by index.
    for (Joint* joint : joints)
        anchorsInParent.push_back(joint->ConnectedBody()->GetTransform().InverseTransformPoint(
            joint->GetTransform().TransformPoint(joint->Anchor())));

    // The crash: every bone free, solid and on the "Dead" layer, and a shove.
    world.Settings().SetLayerName(8, "Dead");
    for (Bone& bone : bones) {
        bone.body->SetIsKinematic(false);
        bone.collider->SetIsTrigger(false);
        // No layer pair is switched off here, so the bones still land on the ground.
        bone.object->SetLayer(8);
    }
    // Comes after the loop so that the whole chain is already free. An impulse of 6 on each axis
    // would give the pelvis's mass of 3 a speed of 2 forwards and upwards if it were alone.
    pelvis.body->AddForce((Vector3::Forward() + Vector3::Up()) * 6.0f, ForceMode::Impulse);
    Step(20);
    EXPECT_GT(pelvis.object->GetTransform().Position().z, 0.05f) << "the shove moved it";

    Step(280);  // 5 s after the crash
    for (const Bone& bone : bones) {
        Vector3 at = bone.object->GetTransform().Position();
        SCOPED_TRACE(bone.object->Name());
        // Stops at the first body that has blown up, before its numbers reach the checks below.
        ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
        EXPECT_LT(bone.body->Velocity().Magnitude(), 0.3f);
        EXPECT_LT(bone.body->AngularVelocity().Magnitude(), 2.0f);
        EXPECT_GT(at.y, 0.0f) << "above the ground";
        // The pelvis started at 1.0 and the chest at 1.42, so a ragdoll still upright fails here.
        EXPECT_LT(at.y, 0.6f) << "lying down";
        EXPECT_LT(std::hypot(at.x, at.z), 3.0f) << "close to where it fell";
    }
    for (std::size_t i = 0; i < joints.size(); ++i) {
        Vector3 own = joints[i]->GetTransform().TransformPoint(joints[i]->Anchor());
        Vector3 other = joints[i]->ConnectedBody()->GetTransform().TransformPoint(anchorsInParent[i]);
        // Both points were the same place when recorded, so their distance now is how far the
        // joint has been pulled apart.
        EXPECT_LT(Vector3::Distance(own, other), 0.05f) << joints[i]->GetGameObject().Name() << " came apart";
    }
}

TEST_F(RagdollTest, AJointToNoBodyHoldsItsBodyInPlace) {
    Bone& bell = Box("Bell", {0.0f, 3.0f, 0.0f}, {0.4f, 0.4f, 0.4f}, nullptr, 1.0f);
    bell.body->SetIsKinematic(false);
    // Added directly, since Join needs a parent bone. With no connected body the anchor is held in
    // the world at height 3 + 1 = 4.
    auto* hinge = bell.object->AddComponent<HingeJoint>();
    hinge->SetAnchor({0.0f, 1.0f, 0.0f});  // hangs a unit below its hinge
    hinge->SetAxis(Vector3::Forward());
    bell.body->SetVelocity({2.0f, 0.0f, 0.0f});
    Step(120);
    Vector3 at = bell.object->GetTransform().Position();
    EXPECT_NEAR(Vector3::Distance(at, {0.0f, 4.0f, 0.0f}), 1.0f, 0.02f) << "swinging about the fixed hinge";
    // The axis points along z, which leaves the bell free to move in x and y only.
    EXPECT_NEAR(at.z, 0.0f, 1e-3f) << "in the hinge's plane";
}

} // namespace
} // namespace PhysicsTesting
