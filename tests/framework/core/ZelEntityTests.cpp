// Entities, families and node lists: registration from a hierarchy, nodes appearing and leaving as
// entities and their components come and go, and entities that are destroyed while registered.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "framework/core/ZelEngine.h"
#include "framework/core/ZelEntity.h"
#include "framework/core/ZelLockScope.h"
#include "framework/core/ZelNode.h"
#include "tests/framework/core/CoreTestSupport.h"

namespace ZelkitTests {
namespace {

using Zelkit::Core::ZelEngine;
using Zelkit::Core::ZelEntity;
using Zelkit::Core::ZelLockScope;
using Zelkit::Core::ZelNode;
using Zelkit::Core::ZelNodeList;

// The components are empty because the families match on type alone.
class Coin : public Engine::Component {};
class Label : public Engine::Component {};
class Sparkle : public Engine::Component {};
// Derived from Coin to show that a slot also accepts, and loses, derived components.
class GoldCoin : public Coin {};

using CoinNode = ZelNode<Coin>;
using CoinLabelNode = ZelNode<Coin, Label>;
struct SparkleNode : ZelNode<Sparkle> {};  // a game's own node type derived from one

// Turns a refused node type into a false value that static_assert can test. This works only if
// GetNodes rejects the type in its own constraints; an error inside its body would stop the
// compilation instead.
template <class T>
concept CanGetNodes = requires { ZelEngine::GetNodes<T>(); };

static_assert(CanGetNodes<CoinNode> && CanGetNodes<CoinLabelNode> && CanGetNodes<SparkleNode>);
static_assert(!CanGetNodes<ZelNode<Coin, Coin>>, "a node type whose slot types repeat is refused");
static_assert(!CanGetNodes<ZelNode<ZelEntity>>, "a slot repeating the entity's own type is refused");
static_assert(!CanGetNodes<Coin>, "only node types have families");

// Entities made through this fixture are not registered yet; a test calls AddEntity or walks a
// hierarchy to do that.
class ZelEntityTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        world.MakeCurrent();
    }
    void TearDown() override {
        // GetNodes returns the live list of a type until it is released, so a list left behind
        // could reach the next test with this test's handlers on it. A test releases the three
        // types whether it used them or not, so releasing an unused one has to be harmless. The
        // world still exists at this point, as members are destroyed after TearDown.
        ZelEngine::ReleaseNodes<CoinNode>();
        ZelEngine::ReleaseNodes<CoinLabelNode>();
        ZelEngine::ReleaseNodes<SparkleNode>();
        CoreTest::TearDown();
    }

    // A null parent puts the object at the top level of the scene.
    Engine::GameObject& Make(std::string aName, Engine::GameObject* aParent = nullptr) {
        return world.CreateGameObject(std::move(aName), aParent != nullptr ? &aParent->GetTransform() : nullptr);
    }
    ZelEntity& MakeEntity(std::string aName, Engine::GameObject* aParent = nullptr) {
        return *Make(std::move(aName), aParent).AddComponent<ZelEntity>();
    }

    Engine::World world;
};

TEST_F(ZelEntityTest, HierarchyRegistrationSkipsInactiveSubtreesAndTheParentItself) {
    Engine::GameObject& stage = Make("Stage");
    ZelEntity& stageEntity = *stage.AddComponent<ZelEntity>();
    ZelEntity& rider = MakeEntity("Rider", &stage);
    Engine::GameObject& plain = Make("Plain", &stage);
    ZelEntity& nested = MakeEntity("Nested", &plain);
    Engine::GameObject& hidden = Make("Hidden", &stage);
    ZelEntity& hiddenEntity = *hidden.AddComponent<ZelEntity>();
    ZelEntity& hiddenChild = MakeEntity("HiddenChild", &hidden);
    // Switched off after the child is made, so the child's own flag stays on and only its parent
    // is inactive.
    hidden.SetActive(false);

    ZelEngine::AddEntitiesFromHierarchy("Stage");
    EXPECT_FALSE(stageEntity.IsAddedToEngine());
    EXPECT_TRUE(rider.IsAddedToEngine());
    EXPECT_TRUE(nested.IsAddedToEngine()) << "entities below plain objects are found too";
    EXPECT_FALSE(hiddenEntity.IsAddedToEngine());
    EXPECT_FALSE(hiddenChild.IsAddedToEngine()) << "an active entity below an inactive object is skipped";

    ZelEngine::RemoveEntitiesFromHierarchy(stage.GetTransform());
    EXPECT_FALSE(rider.IsAddedToEngine());
    EXPECT_FALSE(nested.IsAddedToEngine());
}

TEST_F(ZelEntityTest, MissingHierarchyRootIsReported) {
    ZelEntity& loose = MakeEntity("Loose");
    ZelEngine::AddEntitiesFromHierarchy("Stage");
    ZelEngine::RemoveEntitiesFromHierarchy("Stage");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "Can't find `Stage` object on scene.");
    EXPECT_EQ(entries[1].text, "Can't find `Stage` object on scene.");
    // The failed lookup must not fall back to the whole scene, where it would find this entity.
    EXPECT_FALSE(loose.IsAddedToEngine());
}

TEST_F(ZelEntityTest, RegistrationRaisesTheEntitysEventsOnce) {
    ZelEntity& entity = MakeEntity("E");
    std::vector<std::string> seen;
    // The handlers read the flag to show its order: it is set before the added event and cleared
    // before the removed one.
    entity.EventEntityAddedToEngine.Add([&](ZelEntity& aEntity) {
        seen.push_back(aEntity.IsAddedToEngine() ? "added:registered" : "added:unregistered");
    });
    entity.EventEntityRemovedFromEngine.Add([&](ZelEntity& aEntity) {
        seen.push_back(aEntity.IsAddedToEngine() ? "removed:registered" : "removed:unregistered");
    });
    entity.GetGameObject().AddComponent<Coin>();
    auto nodes = ZelEngine::GetNodes<CoinNode>();

    ZelEngine::AddEntity(entity);
    ZelEngine::AddEntity(entity);  // a second registration changes nothing
    EXPECT_EQ(nodes->Count(), 1);
    ZelEngine::RemoveEntity(entity);
    ZelEngine::RemoveEntity(entity);
    EXPECT_EQ(nodes->Count(), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"added:registered", "removed:unregistered"}));
}

TEST_F(ZelEntityTest, NodesCoverEarlierAndLaterRegistrationsAndAreAnnouncedBeforeTheyCount) {
    ZelEntity& early = MakeEntity("Early");
    Coin* earlyCoin = early.Add<Coin>();
    ZelEntity& bare = MakeEntity("Bare");
    ZelEngine::AddEntity(early);
    ZelEngine::AddEntity(bare);

    // The family is made after both registrations, so it has to go through the entities already in
    // the engine; Bare has no coin and gets no node.
    auto nodes = ZelEngine::GetNodes<CoinNode>();
    EXPECT_EQ(ZelEngine::GetNodes<CoinNode>(), nodes) << "one live list per node type";
    ASSERT_EQ(nodes->Count(), 1);
    EXPECT_EQ(nodes->Item(0)->Entity(), &early);
    EXPECT_EQ(nodes->Item(0)->Component1(), earlyCoin);

    std::vector<int> countsSeen;
    // The added event comes before the node enters the list and the removed event before it
    // leaves, so the counts are 1 and then 2. The lambdas capture nodes by reference; a copied
    // pointer would make the list own itself through its handler.
    nodes->EventNodeAdded.Add([&](const std::shared_ptr<CoinNode>&) { countsSeen.push_back(nodes->Count()); });
    nodes->EventNodeRemoved.Add([&](const std::shared_ptr<CoinNode>&) { countsSeen.push_back(nodes->Count()); });
    ZelEntity& late = MakeEntity("Late");
    late.Add<GoldCoin>();  // a derived component fills a slot of its base type
    ZelEngine::AddEntity(late);
    EXPECT_EQ(nodes->Count(), 2);
    EXPECT_EQ(nodes->Item(1)->Entity(), &late);
    ZelEngine::RemoveEntity(early);
    EXPECT_EQ(countsSeen, (std::vector<int>{1, 2}));
    ASSERT_EQ(nodes->Count(), 1);
    EXPECT_EQ(nodes->Item(0)->Entity(), &late);
}

TEST_F(ZelEntityTest, ComponentsAddedAndRemovedThroughTheEntityUpdateTheFamilies) {
    ZelEntity& entity = MakeEntity("E");
    entity.Add<Coin>();
    ZelEngine::AddEntity(entity);
    auto coins = ZelEngine::GetNodes<CoinNode>();
    auto coinLabels = ZelEngine::GetNodes<CoinLabelNode>();
    EXPECT_EQ(coins->Count(), 1);
    EXPECT_EQ(coinLabels->Count(), 0);

    // The second family gains its node within this call, without a frame or an Execute.
    Label* label = entity.Add<Label>();
    ASSERT_EQ(coinLabels->Count(), 1);
    EXPECT_EQ(coinLabels->Item(0)->Component2(), label);

    entity.Add<Sparkle>();
    EXPECT_EQ(entity.Remove<Sparkle>() != nullptr, true);
    EXPECT_EQ(coinLabels->Count(), 1) << "removing an unrelated component keeps the node";

    // The returned pointer can still be compared, as the label is not freed until the frame ends;
    // the families let go of it at once.
    EXPECT_EQ(entity.Remove<Label>(), label);
    EXPECT_EQ(coinLabels->Count(), 0) << "removing a required component drops the node";
    EXPECT_EQ(coins->Count(), 1);
    world.Frame(0.1);
    EXPECT_FALSE(entity.Has<Label>()) << "the component is destroyed at the end of the frame";
}

TEST_F(ZelEntityTest, AComponentRemovedThisFrameMakesNoNode) {
    ZelEntity& entity = MakeEntity("E");
    entity.Add<Coin>();
    entity.Add<Label>();
    ZelEngine::AddEntity(entity);
    auto coinLabels = ZelEngine::GetNodes<CoinLabelNode>();
    ASSERT_EQ(coinLabels->Count(), 1);
    entity.Remove<Label>();
    entity.Add<Sparkle>();  // offers the entity to the families again while the label is still going
    EXPECT_EQ(coinLabels->Count(), 0);
    EXPECT_EQ(ZelEngine::GetNodes<CoinNode>()->Count(), 1);
    // Makes a new family, which goes through the registered entities itself instead of receiving
    // an offer.
    ZelEngine::ReleaseNodes<CoinLabelNode>();
    EXPECT_EQ(ZelEngine::GetNodes<CoinLabelNode>()->Count(), 0) << "a family made meanwhile skips it too";
}

TEST_F(ZelEntityTest, AComponentReplacedWithinOneFrameKeepsTheEntityInItsFamily) {
    ZelEntity& entity = MakeEntity("E");
    entity.Add<Coin>();
    ZelEngine::AddEntity(entity);
    auto coins = ZelEngine::GetNodes<CoinNode>();
    ASSERT_EQ(coins->Count(), 1);
    entity.Remove<Coin>();
    // Two coins sit on the object until the frame ends, and the node has to take the new one
    // though the old one comes first.
    Coin* replacement = entity.Add<Coin>();
    ASSERT_EQ(coins->Count(), 1);
    EXPECT_EQ(coins->Item(0)->Component1(), replacement) << "the node holds the new component, not the dying one";
    // The old coin is freed here, and the engine must see that the node no longer refers to it.
    world.Frame(0.1);
    ASSERT_EQ(coins->Count(), 1);
    EXPECT_EQ(coins->Item(0)->Component1(), entity.Get<Coin>());
}

TEST_F(ZelEntityTest, RemovingOneOfTwoComponentsOfASlotTypeKeepsANodeOverTheOther) {
    ZelEntity& entity = MakeEntity("E");
    entity.Add<Coin>();
    ZelEngine::AddEntity(entity);
    auto coins = ZelEngine::GetNodes<CoinNode>();
    Coin* second = entity.Add<Coin>();
    // Unlike in a replacement, nothing is added afterwards that would offer the entity again, so
    // the removal itself has to find the remaining coin.
    entity.Remove<Coin>();  // the first one
    ASSERT_EQ(coins->Count(), 1);
    EXPECT_EQ(coins->Item(0)->Component1(), second);
    world.Frame(0.1);
    ASSERT_EQ(coins->Count(), 1);
    EXPECT_EQ(coins->Item(0)->Component1(), second);
}

TEST_F(ZelEntityTest, AnEntityRemovingItselfGetsNoNewNode) {
    ZelEntity& entity = MakeEntity("E");
    entity.Add<Coin>();
    ZelEngine::AddEntity(entity);
    auto coins = ZelEngine::GetNodes<CoinNode>();
    ASSERT_EQ(coins->Count(), 1);
    // The entity is a component too, so it can be passed to its own Remove. The coin still fits
    // the family, which makes a match on components alone insufficient.
    entity.Remove(&entity);
    EXPECT_EQ(coins->Count(), 0) << "its components are still there, but the entity is going";
    world.Frame(0.1);
    EXPECT_EQ(coins->Count(), 0);
}

TEST_F(ZelEntityTest, TypeArgumentFormsAgreeWithTheTemplateForms) {
    using ComponentType = ZelEntity::ComponentType;
    ZelEntity& entity = MakeEntity("E");
    GoldCoin* gold = entity.Add<GoldCoin>();
    struct Case {
        const char* name;
        ComponentType type;
        Engine::Component* expected;
        Engine::Component* fromTemplate;
    };
    // A search for the component base class finds the first component of the object, which is its
    // transform and not the gold coin. The template results are taken here, once, and compared in
    // the loop.
    const Case cases[] = {
        {"exact type", ComponentType::Of<GoldCoin>(), gold, entity.Get<GoldCoin>()},
        {"base of the component's type", ComponentType::Of<Coin>(), gold, entity.Get<Coin>()},
        {"component base class", ComponentType::Of<Engine::Component>(), &entity.GetTransform(), entity.Get<Engine::Component>()},
        {"absent type", ComponentType::Of<Label>(), nullptr, entity.Get<Label>()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entity.Get(c.type), c.expected) << c.name;
        EXPECT_EQ(entity.Get(c.type), c.fromTemplate) << c.name;
        EXPECT_EQ(entity.Has(c.type), c.expected != nullptr) << c.name;
    }
}

TEST_F(ZelEntityTest, RemovingADerivedComponentDropsTheNodeOfItsBaseSlot) {
    ZelEntity& entity = MakeEntity("E");
    entity.Add<GoldCoin>();
    ZelEngine::AddEntity(entity);
    auto coins = ZelEngine::GetNodes<CoinNode>();
    ASSERT_EQ(coins->Count(), 1);
    // The removed type is GoldCoin and the slot is Coin, so comparing exact types would miss the
    // node.
    entity.Remove<GoldCoin>();
    EXPECT_EQ(coins->Count(), 0) << "the node must not outlive the component in its slot";
}

TEST_F(ZelEntityTest, NodesAreRecycledThroughThePool) {
    ZelEntity& first = MakeEntity("First");
    first.Add<Coin>();
    ZelEntity& second = MakeEntity("Second");
    Coin* secondCoin = second.Add<Coin>();
    auto nodes = ZelEngine::GetNodes<CoinNode>();
    ZelEngine::AddEntity(first);
    // A raw pointer, so that the test does not become another owner of the node it expects to be
    // reused.
    const CoinNode* node = nodes->Item(0).get();
    ZelEngine::RemoveEntity(first);
    ZelEngine::AddEntity(second);
    ASSERT_EQ(nodes->Count(), 1);
    EXPECT_EQ(nodes->Item(0).get(), node);
    EXPECT_EQ(node->Entity(), &second) << "a recycled node is refilled";
    EXPECT_EQ(node->Component1(), secondCoin);
}

TEST_F(ZelEntityTest, ANodeHeldAfterItsFamilyIsGoneStaysReadable) {
    ZelEntity& entity = MakeEntity("E");
    Coin* coin = entity.Add<Coin>();
    ZelEngine::AddEntity(entity);
    auto nodes = ZelEngine::GetNodes<CoinNode>();
    std::shared_ptr<CoinNode> held = nodes->Item(0);
    ZelEngine::ReleaseNodes(nodes);
    nodes.reset();  // the family, its pool and the list are gone; the node's block is not
    // Releasing the family does not clear its nodes, so this one still names the entity and the
    // coin, which are both alive.
    EXPECT_EQ(held->Entity(), &entity);
    EXPECT_EQ(held->Component1(), coin);
}

TEST_F(ZelEntityTest, LockedNodeListQueuesChangesUntilTheLastUnlock) {
    ZelEntity& a = MakeEntity("A");
    a.Add<Coin>();
    ZelEntity& b = MakeEntity("B");
    b.Add<Coin>();
    auto nodes = ZelEngine::GetNodes<CoinNode>();
    ZelEngine::AddEntity(a);
    std::vector<std::string> events;
    nodes->EventNodeAdded.Add([&](const std::shared_ptr<CoinNode>& aNode) { events.push_back("+" + aNode->Entity()->Name()); });
    // The handler reads the entity's name, so a node must still be filled when its removal is
    // announced.
    nodes->EventNodeRemoved.Add([&](const std::shared_ptr<CoinNode>& aNode) { events.push_back("-" + aNode->Entity()->Name()); });

    // Locked twice, here and by the scope below, to show that locks are counted.
    nodes->Lock();
    {
        ZelLockScope<ZelNodeList<CoinNode>> walk(*nodes);
        // The loop runs once: the removal of A and the addition of B are both queued, so the count
        // stays 1 for the whole walk.
        for (int i = 0; i < nodes->Count(); ++i) {
            ZelEngine::RemoveEntity(*nodes->Item(i)->Entity());
            ZelEngine::AddEntity(b);
        }
        EXPECT_EQ(nodes->Count(), 1);
        walk.Unlock();
    }
    // The scope gave up its lock by hand, so its destructor must not unlock a second time; that
    // would open the list here.
    EXPECT_TRUE(nodes->IsLocked());
    EXPECT_TRUE(events.empty());
    // The last unlock applies the queue in the order it was filled, so A leaves before B enters.
    nodes->Unlock();
    EXPECT_EQ(events, (std::vector<std::string>{"-A", "+B"}));
    ASSERT_EQ(nodes->Count(), 1);
    EXPECT_EQ(nodes->Item(0)->Entity(), &b);
}

TEST_F(ZelEntityTest, ReleasedFamilyIsForgottenButEntitiesStayRegistered) {
    ZelEntity& entity = MakeEntity("E");
    entity.Add<Coin>();
    ZelEngine::AddEntity(entity);
    auto nodes = ZelEngine::GetNodes<CoinNode>();
    ZelEngine::ReleaseNodes(nodes);
    ZelEntity& later = MakeEntity("Later");
    later.Add<Coin>();
    ZelEngine::AddEntity(later);
    EXPECT_EQ(nodes->Count(), 1) << "a released list is no longer kept up to date";

    auto fresh = ZelEngine::GetNodes<CoinNode>();
    // The old list is still held, so the new one cannot happen to get the same address.
    EXPECT_NE(fresh, nodes);
    EXPECT_EQ(fresh->Count(), 2);
    EXPECT_TRUE(entity.IsAddedToEngine());
}

TEST_F(ZelEntityTest, DestroyedEntityLeavesTheEngineAndEveryFamily) {
    Engine::GameObject& stage = Make("Stage");
    ZelEntity& doomed = MakeEntity("Doomed", &stage);
    doomed.Add<Coin>();
    ZelEntity& survivor = MakeEntity("Survivor");
    survivor.Add<Coin>();
    ZelEngine::AddEntity(survivor);
    ZelEngine::AddEntitiesFromHierarchy("Stage");
    auto nodes = ZelEngine::GetNodes<CoinNode>();
    ASSERT_EQ(nodes->Count(), 2);
    bool leftCleanly = false;
    // Starts false and is set from inside the event, so it ends true only if the event came and
    // the coin was still attached.
    doomed.EventEntityRemovedFromEngine.Add([&](ZelEntity& aEntity) { leftCleanly = aEntity.Has<Coin>(); });

    // Deactivated during the level, so the unload's hierarchy walk skips it.
    doomed.GetGameObject().SetActive(false);
    ZelEngine::RemoveEntitiesFromHierarchy("Stage");
    EXPECT_EQ(nodes->Count(), 2);
    // The child goes with its parent, and being inactive does not keep it from leaving the engine.
    world.Destroy(&stage);
    world.Frame(0.1);

    EXPECT_TRUE(leftCleanly) << "it leaves while its components still exist";
    ASSERT_EQ(nodes->Count(), 1);
    EXPECT_EQ(nodes->Item(0)->Entity(), &survivor);
    EXPECT_EQ(ZelEngine::GetNodes<CoinLabelNode>()->Count(), 0) << "a family made later is not offered the dead entity";
}

TEST_F(ZelEntityTest, ComponentDestroyedBehindTheEntitysBackLeavesWhenItIsFreed) {
    ZelEntity& entity = MakeEntity("E");
    Coin* coin = entity.Add<Coin>();
    ZelEntity& other = MakeEntity("Other");
    other.Add<Coin>();
    ZelEngine::AddEntity(entity);
    ZelEngine::AddEntity(other);
    auto nodes = ZelEngine::GetNodes<CoinNode>();
    std::shared_ptr<CoinNode> held = nodes->Item(0);
    std::vector<const void*> removed;
    // The address alone is stored, since the coin is freed after this event.
    nodes->EventNodeRemoved.Add([&](const std::shared_ptr<CoinNode>& aNode) { removed.push_back(aNode->Component1()); });
    // Goes straight to the world, so no removal through the entity tells the families about it.
    world.Destroy(coin);
    EXPECT_EQ(nodes->Count(), 2) << "the coin lives until the end of the frame";
    world.Frame(0.1);

    EXPECT_EQ(removed, (std::vector<const void*>{coin})) << "announced while the coin is still there to read";
    ASSERT_EQ(nodes->Count(), 1);
    EXPECT_EQ(nodes->Item(0)->Entity(), &other);
    EXPECT_EQ(held->Entity(), nullptr) << "a node held past its removal reads null";
    EXPECT_EQ(held->Component1(), nullptr);

    Coin* second = entity.Add<Coin>();
    // This fixture adds no EngineDriver, so a world frame does not run the engine and Execute is
    // called by hand.
    ZelEngine::Execute();
    ASSERT_EQ(nodes->Count(), 2) << "the entity is offered again once it carries a coin";
    EXPECT_EQ(nodes->Item(1)->Component1(), second);
}

TEST_F(ZelEntityTest, ADeadComponentWithALiveOneOfItsTypeKeepsANodeOverTheLiveOne) {
    ZelEntity& entity = MakeEntity("E");
    Coin* first = entity.Add<Coin>();
    // Added through the game object, so it is present at registration as a second coin while the
    // node takes the first.
    Coin* spare = entity.GetGameObject().AddComponent<Coin>();
    ZelEngine::AddEntity(entity);
    auto nodes = ZelEngine::GetNodes<CoinNode>();
    ASSERT_EQ(nodes->Item(0)->Component1(), first);
    world.Destroy(first);
    world.Frame(0.1);
    ZelEngine::Execute();
    ASSERT_EQ(nodes->Count(), 1);
    EXPECT_EQ(nodes->Item(0)->Component1(), spare);
}

TEST_F(ZelEntityTest, AnEntityDestroyedDuringALockedWalkIsClearedForTheRestOfTheWalk) {
    ZelEntity& first = MakeEntity("First");
    first.Add<Coin>();
    ZelEntity& second = MakeEntity("Second");
    second.Add<Coin>();
    ZelEngine::AddEntity(first);
    ZelEngine::AddEntity(second);
    auto nodes = ZelEngine::GetNodes<CoinNode>();
    std::vector<std::string> removed;
    // The entity may be gone by the time the queued removal is applied, so the handler checks for
    // null before asking its name.
    nodes->EventNodeRemoved.Add([&](const std::shared_ptr<CoinNode>& aNode) {
        removed.push_back(aNode->Entity() == nullptr ? "cleared" : aNode->Entity()->Name());
    });
    std::vector<const void*> seen;
    {
        ZelLockScope<ZelNodeList<CoinNode>> walk(*nodes);
        for (int i = 0; i < nodes->Count(); ++i) {
            seen.push_back(nodes->Item(i)->Component1());
            // Frees the object within the call, unlike Destroy. The list is locked, so the node's
            // removal is queued, the count stays 2 and the walk still visits index 1.
            if (i == 0) world.DestroyImmediate(second.GetGameObject());  // freed now, its node still listed
        }
        walk.Unlock();
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[1], nullptr) << "the walk reads the freed entity's node as cleared";
    EXPECT_EQ(removed, (std::vector<std::string>{"cleared"}));
    ASSERT_EQ(nodes->Count(), 1);
    EXPECT_EQ(nodes->Item(0)->Entity(), &first);
}

TEST_F(ZelEntityTest, EntityNotYetCreatedIsRefused) {
    Engine::GameObject& dormant = Make("Dormant");
    // Switched off before the component is added, so the entity has not been created when
    // AddEntity is called.
    dormant.SetActive(false);
    ZelEntity& entity = *dormant.AddComponent<ZelEntity>();
    ZelEngine::AddEntity(entity);
    EXPECT_FALSE(entity.IsAddedToEngine());
    EXPECT_TRUE(Logged("it is not created yet"));
}

TEST_F(ZelEntityTest, EntityReadsAndMovesItsTransform) {
    ZelEntity& entity = MakeEntity("E");
    entity.SetPosition({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(entity.Transform().Position(), (Engine::Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(entity.Position(), (Engine::Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(&entity.Transform(), &entity.GetGameObject().GetTransform());
}

TEST_F(ZelEntityTest, ItemOutsideTheListIsNullWithAnAssertion) {
    // No entity carries a Sparkle, so index 0 is already past the end. It also shows that a list
    // works for a node type derived from ZelNode.
    auto nodes = ZelEngine::GetNodes<SparkleNode>();
    EXPECT_EQ(nodes->Item(0), nullptr);
    EXPECT_TRUE(Logged("Node index 0 is outside the list of 0."));
}

} // namespace
} // namespace ZelkitTests
