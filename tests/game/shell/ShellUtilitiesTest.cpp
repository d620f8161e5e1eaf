/*
 * Covers two helpers that search the current world: Singleton, which finds and caches a component,
 * and ObjectFactory, which builds an object from a template and returns a component in it. Both
 * need the world to be made current first, and the factory also needs its Resources module, here
 * rooted in a temporary directory where the tests write their templates.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "game/shell/ObjectFactory.h"
#include "game/shell/Singleton.h"

using namespace Velqor;
namespace fs = std::filesystem;

namespace {

// An empty type of its own, so that its cached instance is shared with no other code.
class Marker : public Singleton<Marker> {};
class Part : public Engine::Behaviour {};

class ShellUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Templates name their components by text, so "Part" has to be registered before a
        // template that uses it is built.
        Engine::ComponentRegistry::Instance().Register<Part>();
        root = fs::path(::testing::TempDir()) / ("shell-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "UI");
        world.MakeCurrent();
        world.AddModule<Engine::Resources>(world, root);
        sink = Engine::Log::AddSink([this](const Engine::LogEntry& e) { logged.emplace_back(e.text); });
        Engine::Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        Engine::Log::RemoveSink(sink);
        Engine::Log::SetConsoleEnabled(true);
        fs::remove_all(root);
    }
    Engine::World world;
    fs::path root;
    int sink = 0;
    std::vector<std::string> logged;
};

TEST_F(ShellUtilitiesTest, SingletonFindsTheNextOneAfterItsCachedComponentIsDestroyed) {
    EXPECT_EQ(Marker::Instance(), nullptr);
    Marker* first = world.CreateGameObject("A").AddComponent<Marker>();
    Marker* second = world.CreateGameObject("B").AddComponent<Marker>();
    // Two candidates exist and the one created first is returned.
    EXPECT_EQ(Marker::Instance(), first);
    EXPECT_EQ(Marker::Instance(), first);  // cached
    world.DestroyImmediate(first->GetGameObject());
    // The cached component is gone, so the lookup has to notice that and search again instead of
    // returning a stale pointer.
    EXPECT_EQ(Marker::Instance(), second);
    world.DestroyImmediate(second->GetGameObject());
    EXPECT_EQ(Marker::Instance(), nullptr);
}

TEST_F(ShellUtilitiesTest, FactoryReturnsTheComponentOnTheRootOrAnActiveDescendant) {
    std::ofstream(root / "UI" / "OnRoot.json") << R"({"objects": [{"name": "View", "components": [{"type": "Part"}]}]})";
    // The inactive child comes first and has a Part too, so a search that ignored the active flag
    // would return "Off". The right one sits two levels down, below "On".
    std::ofstream(root / "UI" / "Below.json") << R"({"objects": [{"name": "View", "children": [{"name": "Off", "active": false,
        "components": [{"type": "Part"}]}, {"name": "On", "children": [{"name": "Deep", "components": [{"type": "Part"}]}]}]}]})";
    std::ofstream(root / "UI" / "Hidden.json") << R"({"objects": [{"name": "View", "children": [{"name": "Off", "active": false,
        "components": [{"type": "Part"}]}]}]})";
    auto& parent = world.CreateGameObject("UIRoot");
    // With the parent at x = 100, keeping the local position gives x = 0, while keeping the world
    // position would give -100.
    parent.GetTransform().SetLocalPosition({100, 0, 0});

    Part* onRoot = ObjectFactory::Create<Part>("UI/OnRoot", &parent.GetTransform());
    ASSERT_TRUE(onRoot);
    EXPECT_EQ(onRoot->GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(onRoot->GetTransform().LocalPosition().x, 0.0f);  // local values kept under the parent

    Part* below = ObjectFactory::Create<Part>("UI/Below");
    ASSERT_TRUE(below);
    EXPECT_EQ(below->GetGameObject().Name(), "Deep");

    // The only Part sits on an inactive child, so the result is null even though the template
    // exists.
    EXPECT_EQ(ObjectFactory::Create<Part>("UI/Hidden"), nullptr);
}

TEST_F(ShellUtilitiesTest, FactoryAssertsOnAMissingTemplate) {
    EXPECT_EQ(ObjectFactory::Create<Part>("UI/Nothing"), nullptr);
    bool asserted = false;
    // The returned null looks the same as for a hidden component; the logged message is what tells
    // a missing template apart.
    for (const auto& line : logged) asserted = asserted || line.find("Can't create `UI/Nothing` prefab.") != std::string::npos;
    EXPECT_TRUE(asserted);
}

} // namespace
