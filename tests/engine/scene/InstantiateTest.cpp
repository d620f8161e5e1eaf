/*
 * Objects are built directly in a world, copied with Instantiate, and the copy is compared with
 * its original. The tests cover where references point afterwards, which pose the copy takes, when
 * its creation hook runs, and what happens when a component cannot be copied.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"

using namespace Engine;

namespace {

// Carries one reference meant to point inside the copied tree and one meant to point outside it.
// The created counter is left out of Fields, and the tests read it as the number of OnCreate calls
// on that instance.
class Pointer : public Behaviour {
public:
    float speed = 1.0f;
    ObjectRef<Transform> target;
    ObjectRef<GameObject> outside;
    int created = 0;
    void OnCreate() override { ++created; }
    static void Fields(FieldList<Pointer>& f) {
        f.Add("speed", &Pointer::speed).Add("target", &Pointer::target).Add("outside", &Pointer::outside);
    }
};

class InstantiateTest : public ::testing::Test {
protected:
    // Copying needs the component type to be registered; the last test shows the refusal when it
    // is not.
    void SetUp() override { ComponentRegistry::Instance().Register<Pointer>(); }
    World world;
};

TEST_F(InstantiateTest, DeepCopyRemapsReferencesInsideTheTree) {
    GameObject& external = world.CreateGameObject("External");
    GameObject& root = world.CreateGameObject("Template");
    GameObject& pivot = world.CreateGameObject("Pivot", &root.GetTransform());
    pivot.GetTransform().SetLocalPosition({1, 2, 3});
    pivot.SetTag("Player");
    auto* p = root.AddComponent<Pointer>();
    p->speed = 7.5f;
    p->target = &pivot.GetTransform();
    p->outside = &external;

    GameObject* copy = Instantiate(world, root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Template(Clone)");
    auto* q = copy->GetComponent<Pointer>();
    ASSERT_NE(q, nullptr);
    EXPECT_NE(q, p);
    EXPECT_FLOAT_EQ(q->speed, 7.5f);
    ASSERT_TRUE(q->target);
    EXPECT_NE(q->target.Get(), &pivot.GetTransform()) << "a reference inside the tree follows the copy";
    // Being different from the original pivot is not enough: the new target must also hang under
    // the copied root.
    EXPECT_EQ(q->target->Parent(), &copy->GetTransform());
    EXPECT_EQ(q->target->GetGameObject().Tag(), "Player");
    EXPECT_EQ(q->target->LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(q->outside.Get(), &external) << "a reference outside the tree stays";
    EXPECT_EQ(q->created, 1) << "the creation hook ran inside Instantiate";
}

TEST_F(InstantiateTest, ParentAndWorldPositionModes) {
    GameObject& parent = world.CreateGameObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    GameObject& original = world.CreateGameObject("Original");
    original.GetTransform().SetPosition({1, 0, 0});

    // With false, the original's position is taken as local to the new parent: 1 under a parent at
    // 10 ends up at 11 in the world.
    GameObject* local = Instantiate(world, original, &parent.GetTransform(), false);
    EXPECT_EQ(local->GetTransform().LocalPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(local->GetTransform().Position(), Vector3(11, 0, 0));

    // With true, the world position is kept, so the local x has to become 1 - 10 = -9. The
    // comparison allows for rounding in that conversion.
    GameObject* kept = Instantiate(world, original, &parent.GetTransform(), true);
    EXPECT_NEAR(kept->GetTransform().Position().x, 1.0f, 1e-5f);
}

TEST_F(InstantiateTest, UnparentedCopyOfAChildKeepsTheWorldPose) {
    GameObject& parent = world.CreateGameObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    // The quarter turn swings the child's local x offset onto the z axis, so its world x is 10,
    // not 11. Adding the two positions without the rotation would fail here.
    parent.GetTransform().SetRotation(Quaternion::Euler({0, 90, 0}));
    GameObject& child = world.CreateGameObject("Child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0, 0});
    child.GetTransform().SetLocalScale({2, 2, 2});
    // Without a parent, the copy's local pose is its world pose. Reusing the child's local
    // position would put it at (1, 0, 0).
    Vector3 worldPosition = child.GetTransform().Position();
    Quaternion worldRotation = child.GetTransform().Rotation();

    GameObject* copy = Instantiate(world, child);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
    EXPECT_NEAR(Vector3::Distance(copy->GetTransform().Position(), worldPosition), 0.0f, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(copy->GetTransform().Rotation(), worldRotation), 0.0f, 1e-3f);
    EXPECT_EQ(copy->GetTransform().LocalScale(), Vector3(2, 2, 2));
}

TEST_F(InstantiateTest, InactiveTemplateCopyWaitsForActivation) {
    GameObject& original = world.CreateGameObject("Original");
    original.AddComponent<Pointer>();
    original.SetActive(false);
    GameObject* copy = Instantiate(world, original);
    auto* q = copy->GetComponent<Pointer>();
    // The copy is inactive like its original, so the hook is held back until SetActive(true) and
    // then runs once.
    EXPECT_EQ(q->created, 0);
    copy->SetActive(true);
    EXPECT_EQ(q->created, 1);
}

TEST_F(InstantiateTest, UnregisteredComponentRefusesTheCopy) {
    // Local to this test and never registered, so no field list can be looked up for it.
    class Unknown : public Behaviour {};
    GameObject& original = world.CreateGameObject("Original");
    original.AddComponent<Unknown>();
    // Counted after the original exists, so that only objects made by Instantiate could change the
    // number.
    std::size_t before = world.ObjectCount();
    EXPECT_EQ(Instantiate(world, original), nullptr);
    EXPECT_EQ(world.ObjectCount(), before) << "nothing half-made is left behind";
}

} // namespace
