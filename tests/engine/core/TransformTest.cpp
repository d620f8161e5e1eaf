/*
 * Checks that a transform's world pose and its version stay right when the transform or something
 * above it moves. The tests build a chain of three, read the leaf, change a node and read the leaf
 * again, because a pose that was already read is the one that could go out of date. Versions are
 * compared only for being different, not for how far they rose.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"

namespace Engine {
namespace {

void ExpectNear(Quaternion aActual, Quaternion aExpected) {
    // A quaternion and its negation are the same rotation, with a dot product of -1. Squaring
    // removes the sign, so both count as equal; this holds for unit quaternions.
    EXPECT_NEAR(Quaternion::Dot(aActual, aExpected) * Quaternion::Dot(aActual, aExpected), 1.0f, 1e-6f)
        << aActual.x << " " << aActual.y << " " << aActual.z << " " << aActual.w;
}

// A chain root > middle > leaf, read once so that every pose is up to date.
struct Chain {
    World world;
    Transform* root;
    Transform* middle;
    Transform* leaf;

    Chain() {
        world.MakeCurrent();
        root = &world.CreateGameObject("Root").GetTransform();
        middle = &world.CreateGameObject("Middle", root).GetTransform();
        leaf = &world.CreateGameObject("Leaf", middle).GetTransform();
        middle->SetLocalPosition({0.0f, 1.0f, 0.0f});
        leaf->SetLocalPosition({0.0f, 0.0f, 2.0f});
        // With nothing turned or scaled, the leaf now stands at (0, 1, 2) in the world.
        leaf->Position();
    }
};

TEST(TransformTest, TheWorldRotationFollowsEveryAncestorAfterItWasRead) {
    Chain chain;
    ExpectNear(chain.leaf->Rotation(), Quaternion::Identity());
    chain.root->SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    ExpectNear(chain.leaf->Rotation(), Quaternion::Euler(0.0f, 90.0f, 0.0f));
    chain.middle->SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    // The parent's rotation goes on the left; swapping the factors would give a different
    // rotation.
    ExpectNear(chain.leaf->Rotation(), Quaternion::Euler(0.0f, 90.0f, 0.0f) * Quaternion::Euler(90.0f, 0.0f, 0.0f));
    // Setting a child's world rotation under a turned parent lands it there.
    chain.leaf->SetRotation(Quaternion::Euler(0.0f, 0.0f, 30.0f));
    ExpectNear(chain.leaf->Rotation(), Quaternion::Euler(0.0f, 0.0f, 30.0f));
}

TEST(TransformTest, ThePoseVersionRisesWhenTheTransformOrAnAncestorMoves) {
    struct Case {
        const char* what;
        std::function<void(Chain&)> change;
        bool moves;  // the leaf's pose may have changed
    };
    const Case cases[] = {
        {"nothing", [](Chain&) {}, false},
        {"a read", [](Chain& c) { c.leaf->Rotation(); }, false},
        {"its own position", [](Chain& c) { c.leaf->SetPosition({1.0f, 2.0f, 3.0f}); }, true},
        {"its own rotation", [](Chain& c) { c.leaf->SetLocalRotation(Quaternion::Euler(0.0f, 10.0f, 0.0f)); }, true},
        {"the root's position", [](Chain& c) { c.root->SetPosition({5.0f, 0.0f, 0.0f}); }, true},
        {"the middle's scale", [](Chain& c) { c.middle->SetLocalScale({2.0f, 2.0f, 2.0f}); }, true},
        {"a new parent", [](Chain& c) { c.leaf->SetParent(c.root); }, true},
        {"a sibling", [](Chain& c) { c.world.CreateGameObject("Sibling", c.middle).GetTransform().SetPosition({1, 1, 1}); },
         false},
    };
    for (const Case& test : cases) {
        // A new chain for each case, so that one change cannot raise the version seen by the next.
        Chain chain;
        const std::uint32_t before = chain.leaf->PoseVersion();
        test.change(chain);
        // Compares two truth values, so a needless rise fails just as a missed one does.
        EXPECT_EQ(chain.leaf->PoseVersion() != before, test.moves) << test.what;
    }
}

TEST(TransformTest, EveryMoveAfterARereadRaisesTheVersionAgain) {
    Chain chain;
    for (int i = 1; i <= 3; ++i) {
        const std::uint32_t seen = chain.leaf->PoseVersion();
        chain.root->SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        chain.middle->SetLocalPosition({0.0f, static_cast<float>(i), 0.0f});  // the leaf is stale already
        EXPECT_NE(chain.leaf->PoseVersion(), seen);
        // The positions add up: at i = 2 the root gives x = 2, the middle y = 2 and the leaf its
        // own z = 2. This read also brings the pose up to date, so the next round starts from a
        // fresh one.
        EXPECT_EQ(chain.leaf->Position(), (Vector3{static_cast<float>(i), static_cast<float>(i), 2.0f}));
    }
}

} // namespace
} // namespace Engine
