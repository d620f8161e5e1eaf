/*
 * Checks how a Menu creates, finds and destroys controllers by type, and when their engine hooks
 * run. The controllers used here are also systems, so a created one can be reached both as a
 * controller of the menu and as a system of the scenario. The logging controllers append their
 * hook calls to a list owned by the fixture, which makes the order across several controllers
 * comparable. The last test reaches a menu through the static engine instead of the fixture's own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/ZelEngine.h"
#include "game/ui/screens/Menu.h"

using namespace Velqor;

namespace {

// Points at the running fixture's list and is null otherwise, so the hooks test it before writing.
std::vector<std::string>* gCalls = nullptr;

class LogController : public IController, public Zelkit::Core::ISystem {
public:
    // Virtual, so that the hooks inherited from this class log the name of the actual type, for
    // example "added Derived".
    virtual const char* Kind() const { return "Log"; }
    void Show() override {}
    void Hide() override {}
    void AddedToEngine() override {
        added = true;
        if (gCalls) gCalls->push_back(std::string("added ") + Kind());
    }
    void RemovedFromEngine() override {
        removed = true;
        if (gCalls) gCalls->push_back(std::string("removed ") + Kind());
    }
    bool added = false;
    bool removed = false;
};

class DerivedController : public LogController {
public:
    const char* Kind() const override { return "Derived"; }
};

// Shares only the two interfaces with LogController, so a lookup for that type must pass it over.
class OtherController : public IController, public Zelkit::Core::ISystem {
public:
    void Show() override {}
    void Hide() override {}
    void AddedToEngine() override {}
    void RemovedFromEngine() override {}
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls = &calls; }
    // Members are destroyed in reverse order, the list before the menu. Clearing the pointer first
    // keeps a hook run by the menu's destruction from writing into a dead list.
    void TearDown() override { gCalls = nullptr; }
    Menu menu;
    std::vector<std::string> calls;
};

TEST_F(MenuTest, ItIsTheScenarioNamedMenu) { EXPECT_EQ(menu.Name(), "Menu"); }

TEST_F(MenuTest, LookupsOnAMenuWithoutTheTypeFindNothingAndChangeNothing) {
    menu.Create<OtherController>();
    EXPECT_EQ(menu.GetController<LogController>(), nullptr);
    EXPECT_FALSE(menu.ContainsController<LogController>());
    // Destroying a type that is not there is a no-op: the count stays at 1.
    menu.DestroyController<LogController>();
    EXPECT_EQ(menu.ControllerCount(), 1u);
    EXPECT_NE(menu.Get<OtherController>(), nullptr);
}

TEST_F(MenuTest, CreateRunsAddedToEngineBeforeReturningAndRegistersAsSystem) {
    std::shared_ptr<LogController> controller = menu.Create<LogController>();
    EXPECT_TRUE(controller->added);
    EXPECT_EQ(menu.GetController<LogController>(), controller);
    EXPECT_TRUE(menu.ContainsController<LogController>());
    EXPECT_EQ(menu.Get<LogController>(), controller);  // also a system of the scenario
}

TEST_F(MenuTest, InALockedScenarioAddedToEngineWaitsForTheUnlock) {
    // While locked, Create still returns a controller that lookups can find, but its AddedToEngine
    // has not run. Code that fetches a controller in this state cannot count on what that hook
    // sets up.
    menu.Lock();
    std::shared_ptr<LogController> controller = menu.Create<LogController>();
    EXPECT_FALSE(controller->added);
    EXPECT_EQ(menu.GetController<LogController>(), controller);  // registered already
    menu.Unlock();
    EXPECT_TRUE(controller->added);
}

TEST_F(MenuTest, TwoOfOneTypeAreTwoControllersAndDestroyTakesTheFirst) {
    std::shared_ptr<LogController> first = menu.Create<LogController>();
    std::shared_ptr<LogController> second = menu.Create<LogController>();
    EXPECT_EQ(menu.GetController<LogController>(), first);
    menu.DestroyController<LogController>();
    // The local shared pointer keeps the first controller alive after the menu lets go of it, so
    // its flag can still be read.
    EXPECT_TRUE(first->removed);
    EXPECT_FALSE(second->removed);
    EXPECT_EQ(menu.GetController<LogController>(), second);
    EXPECT_EQ(menu.Get<LogController>(), second);  // left the scenario too
}

TEST_F(MenuTest, ASubtypeAnswersForItsBaseInCreationOrder) {
    std::shared_ptr<DerivedController> derived = menu.Create<DerivedController>();
    std::shared_ptr<LogController> plain = menu.Create<LogController>();
    EXPECT_EQ(menu.GetController<LogController>(), derived);
    EXPECT_EQ(menu.GetController<DerivedController>(), derived);
    // Matching accepts subtypes, so destroying by the base type takes the derived controller,
    // which was created first. The plain one then moves up as the first match.
    menu.DestroyController<LogController>();
    EXPECT_EQ(menu.GetController<LogController>(), plain);
    EXPECT_EQ(menu.GetController<DerivedController>(), nullptr);
    // No "removed Log" appears, since the plain controller is still in the menu.
    EXPECT_EQ(calls, (std::vector<std::string>{"added Derived", "added Log", "removed Derived"}));
}

TEST_F(MenuTest, TheEngineReachesTheMenuAndItsControllers) {
    // The scenario is static state shared by the whole process. Setting a new one first gives Add
    // a scenario of this test's own.
    Zelkit::Core::ZelEngine::SetScenario(std::make_shared<Zelkit::Core::ZelScenario>("Systems"));
    auto engineMenu = Zelkit::Core::ZelEngine::Add<Menu>(0);
    engineMenu->Create<LogController>();
    ASSERT_NE(Zelkit::Core::ZelEngine::Get<Menu>(), nullptr);
    EXPECT_NE(Zelkit::Core::ZelEngine::Get<Menu>()->GetController<LogController>(), nullptr);
    Zelkit::Core::ZelEngine::Remove<Menu>();
    EXPECT_EQ(Zelkit::Core::ZelEngine::Get<Menu>(), nullptr);
}

} // namespace
