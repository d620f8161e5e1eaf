/*
 * Checks hierarchy searches, the waking of inactive objects and the copying of components on a
 * three-level tree. The fixture puts a Marker on the root and the leaf but none on the middle
 * object, so a match on the object itself, above it or below it can be told apart by pointer.
 * Tests then switch objects off or add components to change what a search may see.
 * ComponentExtension calls start from a component and are expected to answer as the
 * SceneObjectExtension calls do for its object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/FieldList.h"
#include "framework/utils/ComponentExtension.h"
#include "framework/utils/SceneObjectExtension.h"

namespace Zelkit::Extensions {
namespace {

// Counts its OnCreate calls, so a test can tell whether creation ran and how often.
class Marker : public Engine::Behaviour {
public:
    int created = 0;
    void OnCreate() override { ++created; }
};

class Tuning : public Engine::Behaviour {
public:
    float speed = 1.0f;
    std::string label;
    Engine::ObjectRef<Engine::GameObject> target;
    int unlisted = 0;
    // CopyTo carries over the fields registered here; unlisted is not among them, so a copy keeps
    // its own default of 0.
    static void Fields(Engine::FieldList<Tuning>& f) {
        f.Add("speed", &Tuning::speed).Add("label", &Tuning::label).Add("target", &Tuning::target);
    }
};

class SceneObjectExtensionTest : public ::testing::Test {
protected:
    // root (tag "Stage", Marker) > middle (inactive) > leaf (Marker)
    void SetUp() override {
        Engine::Log::SetConsoleEnabled(false);
        _root.SetTag("Stage");
        _rootMarker = _root.AddComponent<Marker>();
        _leafMarker = _leaf.AddComponent<Marker>();
    }

    // Members are initialised in declaration order, so the world has to stand before the objects
    // it creates, and each parent before the child that takes its transform.
    Engine::World _world;
    Engine::GameObject& _root = _world.CreateGameObject("Root");
    Engine::GameObject& _middle = _world.CreateGameObject("Middle", &_root.GetTransform());
    Engine::GameObject& _leaf = _world.CreateGameObject("Leaf", &_middle.GetTransform());
    Marker* _rootMarker = nullptr;
    Marker* _leafMarker = nullptr;
};

TEST_F(SceneObjectExtensionTest, TagTestsWalkTheAncestors) {
    EXPECT_TRUE(SceneObjectExtension::IsChildOfTag(_leaf, "Stage"));
    // The root carries the tag but has no parent, so the plain test fails; the HasOr form also
    // looks at the object itself and succeeds.
    EXPECT_FALSE(SceneObjectExtension::IsChildOfTag(_root, "Stage"));
    EXPECT_TRUE(SceneObjectExtension::HasOrIsChildOfTag(_root, "Stage"));
    EXPECT_FALSE(SceneObjectExtension::HasOrIsChildOfTag(_leaf, "Player"));
    EXPECT_TRUE(ComponentExtension::IsChildOfTag(*_leafMarker, "Stage"));
    EXPECT_TRUE(ComponentExtension::HasOrIsChildOfTag(*_rootMarker, "Stage"));
}

TEST_F(SceneObjectExtensionTest, ComponentTestsWalkTheAncestors) {
    // The middle object has no Marker of its own here, so the match can only come from the root.
    EXPECT_TRUE(SceneObjectExtension::IsChildOfComponent<Marker>(_middle));
    EXPECT_FALSE(SceneObjectExtension::IsChildOfComponent<Marker>(_root));
    EXPECT_TRUE(SceneObjectExtension::HasOrIsChildOfComponent<Marker>(_root));
    EXPECT_FALSE(SceneObjectExtension::HasOrIsChildOfComponent<Tuning>(_leaf));
    EXPECT_TRUE(ComponentExtension::IsChildOfComponent<Marker>(*_leafMarker));
}

TEST_F(SceneObjectExtensionTest, ParentSearchSkipsInactiveObjectsUnlessAsked) {
    // Switching off the middle object makes the leaf below it inactive as well, while the root
    // above stays active.
    _middle.SetActive(false);
    _middle.AddComponent<Tuning>();
    EXPECT_EQ(SceneObjectExtension::GetComponentInParentExtended<Tuning>(_leaf), nullptr);
    EXPECT_NE(SceneObjectExtension::GetComponentInParentExtended<Tuning>(_leaf, true), nullptr);
    // The inactive leaf's own marker is skipped too; the active root's is found.
    EXPECT_EQ(SceneObjectExtension::GetComponentInParentExtended<Marker>(_leaf), _rootMarker);
    // With inactive objects included, the search begins at the leaf itself, so its own marker is
    // found before the root's.
    EXPECT_EQ(ComponentExtension::GetComponentInParentExtended<Marker>(*_leafMarker, true), _leafMarker);
}

TEST_F(SceneObjectExtensionTest, OnlyComponentsInChildrenLeaveOutTheObjectsOwn) {
    EXPECT_EQ(SceneObjectExtension::GetOnlyComponentInChildren<Marker>(_root, true), _leafMarker);
    EXPECT_EQ(SceneObjectExtension::GetOnlyComponentsInChildren<Marker>(_root, true),
              std::vector<Marker*>{_leafMarker});
    // The middle object is active here, so the leaf is searched without asking for inactive ones.
    EXPECT_EQ(ComponentExtension::GetOnlyComponentInChildren<Marker>(*_rootMarker), _leafMarker);

    Marker* middleMarker = _middle.AddComponent<Marker>();
    // The middle object now has a Marker too, yet the search passes over it and returns the one
    // below.
    EXPECT_EQ(SceneObjectExtension::GetOnlyComponentInChildren<Marker>(_middle), _leafMarker);
    // The comparison is order-sensitive: the middle object's marker comes before that of its
    // child.
    EXPECT_EQ(SceneObjectExtension::GetOnlyComponentsInChildren<Marker>(_root),
              (std::vector<Marker*>{middleMarker, _leafMarker}));
    // The leaf owns a Marker but has no children, so nothing is left to find.
    EXPECT_EQ(SceneObjectExtension::GetOnlyComponentInChildren<Marker>(_leaf), nullptr);
}

TEST_F(SceneObjectExtensionTest, OnlyComponentInChildrenReportsAnEmptyHierarchy) {
    std::vector<std::string> warnings;
    // The sink writes into a local vector by reference, so it must be removed before that vector
    // goes out of scope.
    const int sink = Engine::Log::AddSink([&](const Engine::LogEntry& aEntry) {
        if (aEntry.severity == Engine::LogSeverity::Warning) warnings.emplace_back(aEntry.text);
    });
    EXPECT_EQ(SceneObjectExtension::GetOnlyComponentInChildren<Tuning>(_root), nullptr);
    Engine::Log::RemoveSink(sink);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Tuning"), std::string::npos) << warnings[0];
}

TEST_F(SceneObjectExtensionTest, AwakeAndDeactivateRunsCreationOnceAndLeavesItInactive) {
    Engine::GameObject& dormant = _world.CreateGameObject("Dormant");
    dormant.SetActive(false);
    Marker* marker = dormant.AddComponent<Marker>();
    // Adding a component to an inactive object does not run OnCreate; that waits until the object
    // is woken.
    EXPECT_EQ(marker->created, 0);
    SceneObjectExtension::AwakeAndDeactivate(dormant);
    EXPECT_EQ(marker->created, 1);
    EXPECT_FALSE(dormant.ActiveSelf());
    ComponentExtension::AwakeAndDeactivate(*marker);
    // The component was already created by the first call, so waking it again leaves the count at
    // 1.
    EXPECT_EQ(marker->created, 1);
    EXPECT_FALSE(dormant.ActiveSelf());
}

TEST_F(SceneObjectExtensionTest, CopyToCopiesTheListedFieldsAndKeepsReferences) {
    Tuning* source = _root.AddComponent<Tuning>();
    source->speed = 4.5f;
    source->label = "fast";
    source->target = &_leaf;
    source->unlisted = 9;

    Engine::GameObject& other = _world.CreateGameObject("Other");
    // The other object has no Tuning yet, so this call adds one and fills it from the source.
    Tuning* copy = ComponentExtension::CopyTo(*source, other);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(&copy->GetGameObject(), &other);
    EXPECT_EQ(copy->speed, 4.5f);
    EXPECT_EQ(copy->label, "fast");
    // The reference is copied as it stands: the copy points at the same leaf, not at something
    // under its new owner.
    EXPECT_EQ(copy->target.Get(), &_leaf);
    EXPECT_EQ(copy->unlisted, 0);

    source->speed = 6.0f;
    // A Tuning now exists on the target, so the default mode overwrites its fields and returns the
    // same pointer; the Add mode below creates a second component regardless.
    EXPECT_EQ(ComponentExtension::CopyTo(*source, other), copy);
    EXPECT_EQ(copy->speed, 6.0f);
    Tuning* added = ComponentExtension::CopyTo(*source, other, ComponentExtension::CopyMode::Add);
    EXPECT_NE(added, copy);
    EXPECT_EQ(other.GetComponents<Tuning>().size(), 2u);
    EXPECT_EQ(added->speed, 6.0f);
}

TEST_F(SceneObjectExtensionTest, CopyToCanRemoveTheSource) {
    Tuning* source = _root.AddComponent<Tuning>();
    source->speed = 2.0f;
    Engine::GameObject& other = _world.CreateGameObject("Other");
    Tuning* copy = ComponentExtension::CopyTo(*source, other, ComponentExtension::CopyMode::AddIfMissing, true);
    // Removal is only requested at this point, so source can still be read. The frame that follows
    // carries it out, after which source must not be used and the root is queried instead.
    EXPECT_TRUE(source->IsDestroyRequested());
    _world.Frame(1.0 / 60.0);
    EXPECT_EQ(_root.GetComponent<Tuning>(), nullptr);
    EXPECT_EQ(other.GetComponent<Tuning>(), copy);
    EXPECT_EQ(copy->speed, 2.0f);
}

TEST_F(SceneObjectExtensionTest, CopyToOntoItsOwnObjectKeepsTheComponent) {
    Tuning* source = _root.AddComponent<Tuning>();
    // Source and destination are the same component here, so the request to remove the source has
    // to be ignored, or the object would lose its only Tuning.
    EXPECT_EQ(ComponentExtension::CopyTo(*source, _root, ComponentExtension::CopyMode::AddIfMissing, true), source);
    EXPECT_FALSE(source->IsDestroyRequested());
}

} // namespace
} // namespace Zelkit::Extensions
