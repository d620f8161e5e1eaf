/*
 * Checks that a pose snapshot puts local position, rotation and scale back on the transforms it
 * was given. One test captures two transforms, overwrites them and restores, then destroys one and
 * restores from the same snapshot again.
 */
#include <gtest/gtest.h>

#include "engine/animation/PoseSnapshot.h"
#include "engine/core/World.h"

namespace {

using namespace Engine;

TEST(PoseSnapshotTest, RestoresEveryRecordedLocalPoseAndSkipsTransformsDestroyedSince) {
    World world;
    world.MakeCurrent();
    GameObject& root = world.CreateGameObject("Root");
    GameObject& arm = world.CreateGameObject("Arm", &root.GetTransform());
    GameObject& hand = world.CreateGameObject("Hand", &arm.GetTransform());
    arm.GetTransform().SetLocalPosition({1, 2, 3});
    arm.GetTransform().SetLocalRotation(Quaternion::Euler(10, 20, 30));
    hand.GetTransform().SetLocalScale({2, 2, 2});

    PoseSnapshot pose;
    // The null entry is dropped, so three pointers leave a size of 2.
    pose.Capture({&arm.GetTransform(), nullptr, &hand.GetTransform()});
    EXPECT_EQ(pose.Size(), 2u);

    arm.GetTransform().SetLocalPosition({9, 9, 9});
    arm.GetTransform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
    // The hand's position was not set before the capture, so getting zero back shows that it was
    // recorded too.
    hand.GetTransform().SetLocalPosition({5, 0, 0});
    hand.GetTransform().SetLocalScale({1, 1, 1});
    pose.Restore();
    EXPECT_EQ(arm.GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
    EXPECT_LT(Quaternion::Angle(arm.GetTransform().LocalRotation(), Quaternion::Euler(10, 20, 30)), 1e-3f);
    EXPECT_EQ(hand.GetTransform().LocalPosition(), Vector3{});
    EXPECT_EQ(hand.GetTransform().LocalScale(), (Vector3{2, 2, 2}));

    // The snapshot was taken while the hand existed; the second restore has to pass over it and
    // still reset the arm.
    world.DestroyImmediate(hand);
    arm.GetTransform().SetLocalPosition({0, 0, 0});
    pose.Restore();
    EXPECT_EQ(arm.GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
}

} // namespace
