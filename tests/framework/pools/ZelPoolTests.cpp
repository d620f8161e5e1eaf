// Pools: taking and returning copies, growth within limits, refused returns, copies destroyed
// while pooled, answers about drained pools, and pools outliving their world.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/scene/FieldCodec.h"
#include "framework/pools/ZelPool.h"
#include "framework/pools/ZelPoolable.h"
#include "tests/framework/pools/PoolTestSupport.h"

namespace ZelkitTests {
// The enumerators serve as pool keys. Barrel gets no pool in the enum lookup test, so that a
// failed lookup by enum can be checked.
enum class PoolId { Crate, Barrel };
} // namespace ZelkitTests

// Supplies the text for each enumerator, which has to match the pool name exactly because lookups
// are case-sensitive. It stands between two blocks of ZelkitTests because a specialization of a
// template from Engine can't be declared inside another, unrelated namespace.
template <>
struct Engine::EnumNames<ZelkitTests::PoolId> {
    static constexpr std::array<std::pair<ZelkitTests::PoolId, std::string_view>, 2> entries{
        {{ZelkitTests::PoolId::Crate, "Crate"}, {ZelkitTests::PoolId::Barrel, "Barrel"}}};
};

namespace ZelkitTests {
namespace {

using Zelkit::Pools::ZelPool;
using Zelkit::Pools::ZelPoolable;
using Zelkit::Pools::ZelPoolContainer;

using ZelPoolTest = PoolTest;

// The free copies form a stack. After a and then b are returned, the next Get gives b and the one
// after it a.
TEST_F(ZelPoolTest, FixedPoolHandsOutItsCopiesLastReturnedFirstThenNothing) {
    ZelPoolContainer& pool = ZelPool::Add(Row("Crate", 3));
    EXPECT_EQ(pool.name, "Crate");
    EXPECT_EQ(pool.GrowCount(), 3);
    // The holder is an ordinary object named after the pool, and the pooled copies are its
    // children.
    Engine::GameObject* holder = &pool.Parent()->GetGameObject();
    EXPECT_EQ(holder->Name(), "Crate");
    ASSERT_EQ(pool.Parent()->Children().size(), 3u);
    for (Engine::Transform* copy : pool.Parent()->Children()) {
        EXPECT_EQ(copy->GetGameObject().Name(), "Crate") << "a copy keeps the template's exact name";
        EXPECT_FALSE(copy->GetGameObject().ActiveSelf()) << "pooled copies are inactive";
    }

    Engine::GameObject* a = ZelPool::Get("Crate");
    Engine::GameObject* b = ZelPool::Get("Crate");
    Engine::GameObject* c = ZelPool::Get("Crate");
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a != b && b != c && a != c);
    EXPECT_TRUE(a->ActiveSelf());
    // Emptied so that the check below sees just what the fourth Get logs, which is nothing.
    entries.clear();
    EXPECT_EQ(ZelPool::Get("Crate"), nullptr);
    EXPECT_TRUE(entries.empty()) << "a drained pool that does not grow answers null silently";

    a->GetComponent<ZelPoolable>()->ReturnToPool();
    b->GetComponent<ZelPoolable>()->ReturnToPool();
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(ZelPool::Get("Crate"), b);
    EXPECT_EQ(ZelPool::Get("Crate"), a);
    // GrowCount counts the copies made over the pool's life, so taking and returning leave it at
    // 3.
    EXPECT_EQ(pool.GrowCount(), 3);
}

// Three copies exist from the start and the fourth and fifth Get make one each, which brings
// GrowCount to the cap of 5. The sixth Get answers null although growth is switched on.
TEST_F(ZelPoolTest, CappedPoolGrowsToItsCapAndReportsIt) {
    ZelPool::Add(Row("Crate", 3, true, true, 5));
    std::vector<Engine::GameObject*> out;
    for (int i = 0; i < 5; ++i) out.push_back(ZelPool::Get("Crate"));
    for (Engine::GameObject* copy : out) EXPECT_NE(copy, nullptr);
    EXPECT_EQ(ZelPool::Get("Crate"), nullptr);
    EXPECT_EQ(ZelPool::GetContainer("Crate")->GrowCount(), 5);
    ZelPool::DebugInfo();
    EXPECT_TRUE(Logged("Pool `Crate` grew by 5"));

    ZelPool::Add(Row("Bare", 0));
    entries.clear();
    ZelPool::DebugInfo();
    // Two pools exist by now, and the single line belongs to Crate, whose count is 5; Bare has
    // made nothing, so its count is 0.
    EXPECT_EQ(CountLogged("grew by"), 1) << "a pool that made nothing is not reported";
}

TEST_F(ZelPoolTest, UncappedPoolGrowsOnDemand) {
    // One copy made up front and three made on demand give the count of 4 below.
    ZelPool::Add(Row("Crate", 1, true));
    for (int i = 0; i < 4; ++i) EXPECT_NE(ZelPool::Get("Crate"), nullptr);
    EXPECT_EQ(ZelPool::GetContainer("Crate")->GrowCount(), 4);
}

// Each refused return must log its warning exactly once and leave both stacks unchanged. One crate
// is left in the pool while another is out, so a wrong or double entry would show in
// AvailableCount.
TEST_F(ZelPoolTest, RefusedReturnsLeaveThePoolAsItWas) {
    ZelPoolContainer& crates = ZelPool::Add(Row("Crate", 2));
    WriteTemplate("Barrel", R"([{"type": "ZelPoolable"}])");
    ZelPoolContainer& barrels = ZelPool::Add(Row("Barrel", 1));
    ZelPoolable* crate = crates.Get();
    ZelPoolable* barrel = barrels.Get();
    ZelPoolable* stray = world.CreateGameObject("Stray").AddComponent<ZelPoolable>();

    struct Case {
        const char* name;
        std::function<void()> action;
        const char* warning;
    };
    const Case cases[] = {
        {"null", [&] { crates.Add(nullptr); }, "Can't add object into pool because it is null!"},
        {"copy of another pool", [&] { crates.Add(barrel); }, "Can't add the object `Barrel` into the pool `Crate`: it belongs to another pool."},
        {"object no pool made", [&] { stray->ReturnToPool(); }, "Object `Stray` is not polled and trying to returning to the pool."},
        {"copy returned twice",
         [&] {
             crate->ReturnToPool();
             // The first call is a proper return and the second is the refused one, so this case
             // does change the stack, by one copy.
             crate->ReturnToPool();
         },
         "The object `Crate` is already in the pool `Crate`."},
    };
    for (const Case& c : cases) {
        entries.clear();
        c.action();
        EXPECT_EQ(CountLogged(c.warning), 1) << c.name;
    }
    // One crate was not taken at all and the other came back, which makes 2; a second entry for
    // the returned copy would make it 3.
    EXPECT_EQ(crates.AvailableCount(), 2) << "the copy returned twice is in the stack once";
    EXPECT_EQ(barrels.AvailableCount(), 0);
    ZelPoolable* first = crates.Get();
    ZelPoolable* second = crates.Get();
    EXPECT_NE(first, second) << "one copy is never handed to two owners";
    EXPECT_EQ(crates.Get(), nullptr);
}

// A pool of one copy makes every Get return the same object, so two rounds can be compared.
// Returning raises the event while the copy is still active, and taking raises it while the copy
// is still inactive, before it is switched on.
TEST_F(ZelPoolTest, ReturnCallbacksAndEventsFireBeforeDeactivation) {
    ZelPoolContainer& pool = ZelPool::Add(Row("Crate", 1));
    ZelPoolable* copy = pool.Get();
    std::vector<std::string> calls;
    copy->EventPlacedToPool.Add([&] { calls.push_back(copy->GetGameObject().ActiveSelf() ? "placed:active" : "placed:inactive"); });
    copy->EventExtractedFromPool.Add([&] { calls.push_back(copy->GetGameObject().ActiveSelf() ? "out:active" : "out:inactive"); });
    // These run ahead of the event subscribers and are dropped after one call, which is why the
    // second round records just the two events.
    copy->OnReturned([&] { calls.push_back("returned once"); }).OnExtracted([&] { calls.push_back("extracted once"); });
    copy->ReturnToPool();
    ASSERT_EQ(pool.Get(), copy);
    copy->ReturnToPool();
    ASSERT_EQ(pool.Get(), copy);
    EXPECT_EQ(calls, (std::vector<std::string>{"returned once", "placed:active", "extracted once", "out:inactive", "placed:active",
                                               "out:inactive"}));
}

TEST_F(ZelPoolTest, TemplateWithoutThePoolableLeavesNoCopyBehind) {
    // Built before the objects are counted, because the template counts as an object too and would
    // otherwise add one to the difference below.
    const auto row = Row("Bare", 2, true);
    const std::size_t objectsBefore = world.ObjectCount();  // the template's included
    ZelPoolContainer& pool = ZelPool::Add(row);
    // Each failed copy logs twice: once for the missing component and once because the null result
    // is then offered to the pool.
    EXPECT_EQ(CountLogged("Component `ZelPoolable` not found for the prefab `Bare`."), 2);
    EXPECT_EQ(CountLogged("Can't add object into pool because it is null!"), 2);
    EXPECT_EQ(pool.GrowCount(), 2) << "attempts count";
    // The pool may grow, so this Get makes a third attempt, which fails in the same way and raises
    // GrowCount from 2 to 3.
    EXPECT_EQ(ZelPool::Get("Bare"), nullptr);
    EXPECT_EQ(pool.GrowCount(), 3);
    EXPECT_TRUE(pool.Parent()->Children().empty());
    // Counted without running a frame, so the failed copies have to be gone at once and not at the
    // end of a frame.
    EXPECT_EQ(world.ObjectCount(), objectsBefore + 1) << "only the holder: the copies without a poolable are destroyed";
}

TEST_F(ZelPoolTest, CopyDestroyedWhilePooledIsPassedOver) {
    ZelPoolContainer& pool = ZelPool::Add(Row("Crate", 2));
    ZelPoolable* keep = pool.Get();
    ZelPoolable* doomed = pool.Get();
    keep->ReturnToPool();
    // Returned last, so the copy about to be destroyed lies on top of the stack and the next Get
    // meets it first.
    doomed->ReturnToPool();
    world.DestroyImmediate(doomed->GetGameObject());
    EXPECT_EQ(pool.Get(), keep);
    // The destroyed copy was dropped from the stack when it was passed over, and a fixed pool
    // makes no replacement.
    EXPECT_EQ(pool.Get(), nullptr);
}

// Questions about a pool's component type can't be answered from a free copy here: Crate's single
// copy is out and Bare has none. The answers come from the template, and the two counts prove that
// asking made no copy.
TEST_F(ZelPoolTest, DrainedPoolsAnswerFromTheirTemplateWithoutMakingCopies) {
    ZelPool::Add(Row("Crate", 1));
    ZelPool::Add(Row("Bare", 0));
    ZelPool::Get("Crate");
    EXPECT_EQ(ZelPool::GetPoolNames(), (std::vector<std::string>{"Crate", "Bare"}));
    EXPECT_EQ(ZelPool::GetPoolNames<CrateMark>(), (std::vector<std::string>{"Crate"}));
    EXPECT_EQ(ZelPool::GetContainer("Crate")->GrowCount(), 1) << "no copy is made beyond the pool's settings";
    EXPECT_EQ(ZelPool::GetContainer("Crate")->AvailableCount(), 0);
    EXPECT_TRUE(ZelPool::GetContainer("Crate")->Has<ZelPoolable>());
    EXPECT_FALSE(ZelPool::GetContainer("Bare")->Has<ZelPoolable>()) << "a template without the poolable yields no copy";
}

// Three copies serve the three successful lookups; none is returned in between, so a smaller fixed
// pool would run dry.
TEST_F(ZelPoolTest, LookupsByNameEnumAndTypeWithAPose) {
    ZelPool::Add(Row("Crate", 3));
    CrateMark* mark = ZelPool::Get<CrateMark>("Crate", Engine::Vector3{1.0f, 2.0f, 3.0f});
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetTransform().Position(), (Engine::Vector3{1.0f, 2.0f, 3.0f}));
    Engine::GameObject* byEnum = ZelPool::Get(PoolId::Crate, Engine::Vector3{0.0f, 5.0f, 0.0f}, Engine::Quaternion::Identity());
    ASSERT_NE(byEnum, nullptr);
    EXPECT_EQ(byEnum->GetTransform().Position().y, 5.0f);
    // The extra parentheses keep the macro from reading the comma between the template arguments
    // as the end of its first argument.
    EXPECT_NE((ZelPool::Get<CrateMark, PoolId>(PoolId::Crate)), nullptr);

    entries.clear();
    // The enumerator has a name but no pool was added under it, so the name from EnumNames appears
    // in the warning.
    EXPECT_EQ(ZelPool::Get(PoolId::Barrel), nullptr);
    EXPECT_TRUE(Logged("Can't find the `Barrel` in the pool!"));
    EXPECT_EQ(ZelPool::Get("crate"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(ZelPool::GetContainer("Nope"), nullptr);
}

TEST_F(ZelPoolTest, HoldersGoUnderTheParentKeepingTheirPlace) {
    Engine::GameObject& parent = world.CreateGameObject("Pools");
    // Moved away from the origin so that keeping the world position differs from keeping the local
    // one: the holder must still be at zero, not at 10 on the x axis.
    parent.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    ZelPool::SetParent(&parent.GetTransform());
    ZelPoolContainer& pool = ZelPool::Add(Row("Crate", 1));
    EXPECT_EQ(pool.Parent()->Parent(), &parent.GetTransform());
    EXPECT_EQ(pool.Parent()->Position(), Engine::Vector3::Zero());

    entries.clear();
    // A duplicate name is reported but the pool is still created. Lookup by name goes on finding
    // the first, so the second is reached through the returned reference.
    ZelPoolContainer& second = ZelPool::Add(Row("Crate", 1));
    EXPECT_TRUE(Logged("A pool named `Crate` exists already"));
    EXPECT_EQ(ZelPool::GetContainer("Crate"), &pool);
    EXPECT_NE(&second, &pool);
}

// The pool list is not owned by a world, so it is still there after the world that held its
// objects has been destroyed.
TEST_F(ZelPoolTest, PoolsOutliveTheirWorldWithoutDangling) {
    ZelPoolable* copy = nullptr;
    {
        Engine::World other;
        other.MakeCurrent();
        // The inner world needs its own Resources on the same folder, since the template has to be
        // loaded into the world that will go away.
        other.AddModule<Engine::Resources>(other, folder);
        ZelPool::Add(Row("Crate", 2, true));
        copy = ZelPool::GetContainer("Crate")->Get();
        ASSERT_NE(copy, nullptr);
    }
    // The inner world was the current one until it was destroyed, so the fixture's world takes
    // over again before the pool is used.
    world.MakeCurrent();
    ZelPoolContainer* pool = ZelPool::GetContainer("Crate");
    ASSERT_NE(pool, nullptr);
    // One copy was still pooled and growth is allowed, so null here means that both the stack and
    // the template noticed their objects were gone. The pointer in copy is stale by now and must
    // not be read.
    EXPECT_EQ(pool->Get(), nullptr) << "the copies and the template went with their world";
    ZelPool::Reset();
    EXPECT_TRUE(ZelPool::GetPoolNames().empty());
}

} // namespace
} // namespace ZelkitTests
