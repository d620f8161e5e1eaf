// Scenarios: priority order, passes, the enabled flag, locking and pending changes.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/ZelEngine.h"
#include "framework/core/ZelLockScope.h"
#include "framework/core/ZelScenario.h"
#include "tests/framework/core/CoreTestSupport.h"

namespace ZelkitTests {
namespace {

using Zelkit::Core::IExecuteSystem;
using Zelkit::Core::ISystem;
using Zelkit::Core::ZelEngine;
using Zelkit::Core::ZelLockScope;
using Zelkit::Core::ZelScenario;

using ZelScenarioTest = CoreTest;

// A scenario type the framework can construct itself, as the game's Menu is.
class InnerScenario : public ZelScenario {
public:
    // Takes no arguments, so that ZelEngine::Add can construct the scenario from its type alone.
    InnerScenario() : ZelScenario("Inner") {}
};

// Builds the list that recording systems should have written: the labels C and A with the call
// Execute give "C:Execute" and "A:Execute".
std::vector<std::string> Labelled(const std::vector<std::string>& aLabels, const std::string& aCall) {
    std::vector<std::string> expected;
    for (const std::string& label : aLabels) expected.push_back(label + ":" + aCall);
    return expected;
}

// A and C share priority 5 and C was added later, so C runs before A, and B with priority 0 comes
// last. Enable is run on a scenario that was never disabled and still has to reach its systems.
TEST_F(ZelScenarioTest, EveryPassRunsDescendingPriorityNewestFirstAmongEquals) {
    struct Pass {
        const char* name;
        std::function<void(ZelScenario&)> run;
    };
    const Pass passes[] = {
        {"Initialize", [](ZelScenario& s) { s.Initialize(); }}, {"Deinitialize", [](ZelScenario& s) { s.Deinitialize(); }},
        {"Execute", [](ZelScenario& s) { s.Execute(); }},       {"ExecuteFixed", [](ZelScenario& s) { s.ExecuteFixed(); }},
        {"Cleanup", [](ZelScenario& s) { s.Cleanup(); }},       {"Disable", [](ZelScenario& s) { s.Disable(); }},
        {"Enable", [](ZelScenario& s) { s.Enable(); }},         {"Reset", [](ZelScenario& s) { s.Reset(); }},
    };
    // Each pass gets a new scenario, so a flag changed by one of them, as by Disable, can't affect
    // the next.
    for (const Pass& pass : passes) {
        std::vector<std::string> calls;
        ZelScenario scenario("Test");
        scenario.Add(std::make_shared<RecordingSystem>(calls, "A"), 5);
        scenario.Add(std::make_shared<RecordingSystem>(calls, "B"), 0);
        scenario.Add(std::make_shared<RecordingSystem>(calls, "C"), 5);
        // Adding has already written an "Added" entry per system, and only the pass itself is to
        // be compared.
        calls.clear();
        pass.run(scenario);
        EXPECT_EQ(calls, Labelled({"C", "A", "B"}, pass.name)) << pass.name;
    }
}

// Get looks from the opposite end to a pass. With priorities 3, 1 and 1 a pass runs high,
// lowLater, low, while Get returns low, the last of these.
TEST_F(ZelScenarioTest, GetFindsTheLowestPriorityThenTheEarliestAdded) {
    // A type local to this test, so that the search can match nothing but the three systems added
    // here.
    struct Probe : RecordingSystem {};
    ZelScenario scenario("Test");
    auto high = std::make_shared<Probe>();
    auto low = std::make_shared<Probe>();
    auto lowLater = std::make_shared<Probe>();
    scenario.Add(high, 3);
    scenario.Add(low, 1);
    scenario.Add(lowLater, 1);
    EXPECT_EQ(scenario.Get<Probe>(), low);
    EXPECT_EQ(scenario.Get<ZelScenario>(), nullptr);

    // Remove by type picks the same system as Get and takes only that one, so the next match moves
    // up.
    EXPECT_EQ(scenario.Remove<Probe>(), low);
    EXPECT_EQ(scenario.Get<Probe>(), lowLater);
}

// The system sits one level down, so a search from the root doesn't find it. The inner scenario
// itself is found, and through its base type.
TEST_F(ZelScenarioTest, GetSearchesOnlyTheScenariosOwnSystems) {
    auto inner = ZelEngine::Add<InnerScenario>(0);
    inner->Add<RecordingSystem>(0);
    EXPECT_EQ(ZelEngine::Get<RecordingSystem>(), nullptr);
    EXPECT_EQ(ZelEngine::Get<ZelScenario>(), inner);
    EXPECT_EQ(inner->Name(), "Inner");
}

TEST_F(ZelScenarioTest, DisabledScenarioSkipsExecuteExecuteFixedAndCleanupOnly) {
    std::vector<std::string> calls;
    ZelScenario scenario("Test");
    scenario.Add(std::make_shared<RecordingSystem>(calls, "S"), 0);
    scenario.Disable();
    // Drops the "Disable" entry, which the system still received from the call above.
    calls.clear();
    scenario.Execute();
    scenario.ExecuteFixed();
    scenario.Cleanup();
    // Initialize, Deinitialize and Reset aren't held back by the flag, so these three are the only
    // entries expected.
    scenario.Initialize();
    scenario.Deinitialize();
    scenario.Reset();
    EXPECT_EQ(calls, (std::vector<std::string>{"S:Initialize", "S:Deinitialize", "S:Reset"}));

    calls.clear();
    scenario.Enable();
    scenario.Execute();
    EXPECT_EQ(calls, (std::vector<std::string>{"S:Enable", "S:Execute"}));
}

// Runs the scenario's Execute pass from inside Enable and Disable, to see the flag at that moment.
class FlagProbe : public RecordingSystem {
public:
    void Enable() override { Probe("Enable"); }
    void Disable() override { Probe("Disable"); }
    void Execute() override { executed = true; }

    // Has to be set before Enable or Disable is called, since Probe uses it without a check.
    ZelScenario* scenario = nullptr;
    std::vector<std::string> seen;

private:
    // Starts an Execute pass while the outer pass is still running. If the scenario lets it
    // through, Execute sets `executed`. Clearing it first keeps the result of an earlier probe
    // from counting.
    void Probe(const char* aPass) {
        executed = false;
        scenario->Execute();
        seen.push_back(std::string(aPass) + (executed ? ":enabled" : ":disabled"));
    }
    bool executed = false;
};

TEST_F(ZelScenarioTest, EnableAndDisableRunTheirSystemsBeforeTheFlagChanges) {
    ZelScenario scenario("Test");
    auto probe = scenario.Add<FlagProbe>(0);
    probe->scenario = &scenario;
    scenario.Disable();
    scenario.Enable();
    // While Disable runs its systems the scenario still executes, and while Enable runs them it
    // doesn't yet, so the flag changes after the systems in both directions.
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"Disable:enabled", "Enable:disabled"}));
}

// Locks are counted: after two Lock calls, the first Unlock applies nothing and the second applies
// the queue.
TEST_F(ZelScenarioTest, ChangesWhileLockedWaitForTheLastUnlockInCallOrder) {
    std::vector<std::string> calls;
    ZelScenario scenario("Test");
    auto a = std::make_shared<RecordingSystem>(calls, "A");
    auto b = std::make_shared<RecordingSystem>(calls, "B");
    scenario.Add(b, 0);
    calls.clear();

    scenario.Lock();
    scenario.Lock();
    // Add and Remove return the system at once, although the change itself is still waiting.
    EXPECT_EQ(scenario.Add(a, 0), a);
    EXPECT_EQ(scenario.Remove(b), b);
    scenario.Unlock();
    EXPECT_TRUE(scenario.IsLocked());
    EXPECT_TRUE(calls.empty());
    // A lock holds back changes, not passes, so this one still runs over the old set: B is called
    // and A isn't.
    scenario.Execute();
    EXPECT_EQ(calls, (std::vector<std::string>{"B:Execute"}));

    calls.clear();
    scenario.Unlock();
    EXPECT_FALSE(scenario.IsLocked());
    // The order is that of the calls and not of priority; A is added before B is removed.
    EXPECT_EQ(calls, (std::vector<std::string>{"A:Added", "B:Removed"}));
    calls.clear();
    scenario.Execute();
    EXPECT_EQ(calls, (std::vector<std::string>{"A:Execute"}));
}

// Each Add makes an entry of its own with its own priority, so the system is told twice and runs
// twice. Remove goes by the system, takes both entries and tells it once.
TEST_F(ZelScenarioTest, SystemAddedTwiceRunsTwiceAndOneRemoveTakesBoth) {
    std::vector<std::string> calls;
    ZelScenario scenario("Test");
    auto twice = std::make_shared<RecordingSystem>(calls, "T");
    scenario.Add(twice, 0);
    scenario.Add(twice, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"T:Added", "T:Added"}));
    calls.clear();
    scenario.Execute();
    EXPECT_EQ(calls, (std::vector<std::string>{"T:Execute", "T:Execute"}));

    calls.clear();
    scenario.Remove(twice);
    scenario.Execute();
    EXPECT_EQ(calls, (std::vector<std::string>{"T:Removed"}));
}

// The return value is simply the argument, so it doesn't tell the caller whether anything was
// removed.
TEST_F(ZelScenarioTest, RemovingASystemThatIsNotThereTellsItNothing) {
    std::vector<std::string> calls;
    ZelScenario scenario("Test");
    auto stranger = std::make_shared<RecordingSystem>(calls, "S");
    EXPECT_EQ(scenario.Remove(stranger), stranger);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ZelScenarioTest, RemovingDoesNotDestroyTheSystem) {
    ZelScenario scenario("Test");
    auto system = std::make_shared<RecordingSystem>();
    std::weak_ptr<RecordingSystem> watch = system;
    scenario.Add(system, 0);
    scenario.Remove(system);
    // The local pointer still holds the system here. Once it is reset, only a reference left in
    // the scenario could keep the system alive.
    EXPECT_FALSE(watch.expired());
    system.reset();
    EXPECT_TRUE(watch.expired()) << "the scenario keeps no reference once the system is removed";
}

// Adds a newcomer to its scenario, or removes a victim, when it executes.
class Changer : public RecordingSystem {
public:
    void Execute() override {
        // Recorded before the change is made, so the changer's own entry comes ahead of the
        // "Added" or "Removed" that follows from it.
        RecordingSystem::Execute();
        // The exchange empties the field before the call, so the change is made once and later
        // passes only record the changer's Execute.
        if (add) scenario->Add(std::exchange(add, nullptr), priority);
        // Emptying the field also gives up the changer's own reference, without which the removed
        // system could never be released.
        if (remove) scenario->Remove(std::exchange(remove, nullptr));
    }
    ZelScenario* scenario = nullptr;
    std::shared_ptr<ISystem> add;
    std::shared_ptr<ISystem> remove;
    int priority = 0;
};

TEST_F(ZelScenarioTest, SystemAddedDuringAPassIsFirstCalledInTheNextOne) {
    std::vector<std::string> calls;
    ZelScenario scenario("Test");
    auto changer = std::make_shared<Changer>();
    // Changer doesn't take over the constructor of its base that accepts a list and a label, so
    // both are set through the fields.
    changer->calls = &calls;
    changer->label = "C";
    changer->scenario = &scenario;
    changer->add = std::make_shared<RecordingSystem>(calls, "N");
    changer->priority = -1;  // would run after the changer in this very pass
    scenario.Add(changer, 0);
    calls.clear();

    scenario.Execute();
    // The newcomer is told that it was added during the first call, yet its Execute has to wait
    // for the second.
    EXPECT_EQ(calls, (std::vector<std::string>{"C:Execute", "N:Added"}));
    calls.clear();
    scenario.Execute();
    EXPECT_EQ(calls, (std::vector<std::string>{"C:Execute", "N:Execute"}));
}

TEST_F(ZelScenarioTest, SystemsPresentWhenAPassBeganAreEachCalledOnceEvenIfRemovedMeanwhile) {
    std::vector<std::string> calls;
    ZelScenario scenario("Test");
    auto victim = std::make_shared<RecordingSystem>(calls, "V");
    auto changer = std::make_shared<Changer>();
    changer->calls = &calls;
    changer->label = "C";
    changer->scenario = &scenario;
    changer->remove = victim;
    scenario.Add(victim, 0);
    // Priority 1 puts the changer ahead of the victim, so the removal happens before the victim's
    // turn.
    scenario.Add(changer, 1);
    std::weak_ptr<RecordingSystem> watch = victim;
    victim.reset();  // only the scenario holds it now
    calls.clear();

    scenario.Execute();
    // The removal takes effect in the middle of the pass, but the victim is still called because
    // it was present when the pass began. The pass therefore has to keep it alive until it is
    // done.
    EXPECT_EQ(calls, (std::vector<std::string>{"C:Execute", "V:Removed", "V:Execute"}));
    EXPECT_TRUE(watch.expired()) << "released once the pass over it ended";
}

TEST_F(ZelScenarioTest, NestedScenariosAreWalkedDepthFirst) {
    std::vector<std::string> calls;
    auto outer = ZelEngine::Add<InnerScenario>(0);
    outer->Add(std::make_shared<RecordingSystem>(calls, "inner-low"), 0);
    outer->Add(std::make_shared<RecordingSystem>(calls, "inner-high"), 1);
    // Its priority of -1 places it after the inner scenario, so both inner systems finish before
    // the walk returns to the root.
    ZelEngine::Add(std::make_shared<RecordingSystem>(calls, "root-last"), -1);
    calls.clear();
    ZelEngine::Execute();
    EXPECT_EQ(calls, Labelled({"inner-high", "inner-low", "root-last"}, "Execute"));
    EXPECT_EQ(ZelEngine::Scenario()->Name(), "Systems");
}

TEST_F(ZelScenarioTest, EngineFacadeForwardsToTheRoot) {
    std::vector<std::string> calls;
    auto system = std::make_shared<RecordingSystem>(calls, "S");
    EXPECT_EQ(ZelEngine::Add(system, 0), system);
    ZelEngine::Initialize();
    ZelEngine::ExecuteFixed();
    ZelEngine::Cleanup();
    ZelEngine::Deinitialize();
    ZelEngine::Reset();
    // Removal by type goes through the facade as well and returns the system that was added.
    EXPECT_EQ(ZelEngine::Remove<RecordingSystem>(), system);
    EXPECT_EQ(calls, (std::vector<std::string>{"S:Added", "S:Initialize", "S:ExecuteFixed", "S:Cleanup", "S:Deinitialize",
                                               "S:Reset", "S:Removed"}));
}

// Replaces the engine's root while the root's pass is walking it.
class RootReplacer : public RecordingSystem {
public:
    void Execute() override {
        RecordingSystem::Execute();
        // Takes away the engine's reference to the scenario being walked, so the running pass
        // itself must keep that scenario alive.
        ZelEngine::SetScenario(std::make_shared<ZelScenario>("Systems"));
    }
};

TEST_F(ZelScenarioTest, RootReplacedDuringAPassFinishesThatPass) {
    std::vector<std::string> calls;
    ZelEngine::Add(std::make_shared<RecordingSystem>(calls, "after"), 0);
    auto replacer = std::make_shared<RootReplacer>();
    replacer->calls = &calls;
    replacer->label = "replacer";
    // Runs ahead of "after", so one system of the old root is still to be called when the root is
    // replaced.
    ZelEngine::Add(replacer, 1);
    // A weak pointer, so that the test doesn't keep the old root alive itself.
    std::weak_ptr<ZelScenario> oldRoot = ZelEngine::Scenario();
    calls.clear();
    ZelEngine::Execute();
    EXPECT_EQ(calls, (std::vector<std::string>{"replacer:Execute", "after:Execute"}));
    EXPECT_TRUE(oldRoot.expired()) << "the old root goes once its pass is over";
    calls.clear();
    // This call goes to the new root, which has no systems, so nothing is recorded.
    ZelEngine::Execute();
    EXPECT_TRUE(calls.empty());
}

// Fails when it joins a scenario, as a controller whose injection fails does.
class FailingSystem : public RecordingSystem {
public:
    // Throws from the call that tells a system it was added; in a locked scenario that call comes
    // only at the last Unlock.
    void AddedToEngine() override { throw std::runtime_error("injection failed"); }
};

TEST_F(ZelScenarioTest, AFailingQueuedChangeLeavesNoOtherChangeStranded) {
    std::vector<std::string> calls;
    ZelScenario scenario("Test");
    scenario.Lock();
    scenario.Add(std::make_shared<FailingSystem>(), 0);
    scenario.Add(std::make_shared<RecordingSystem>(calls, "after"), 0);
    // The failing change is first in the queue. Unlock still applies the one behind it, gives up
    // the lock and lets the exception reach the caller.
    EXPECT_THROW(scenario.Unlock(), std::runtime_error);
    EXPECT_FALSE(scenario.IsLocked());
    EXPECT_EQ(calls, (std::vector<std::string>{"after:Added"}));
}

TEST_F(ZelScenarioTest, ALockScopeLeftByAnExceptionStillAppliesTheQueue) {
    std::vector<std::string> calls;
    ZelScenario scenario("Test");
    try {
        ZelLockScope<ZelScenario> lock(scenario);
        scenario.Add(std::make_shared<RecordingSystem>(calls, "queued"), 0);
        // Leaving the block destroys the lock scope before the handler runs, and its destructor
        // unlocks the scenario, which applies the queued Add.
        throw std::runtime_error("a callback failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(scenario.IsLocked());
    EXPECT_EQ(calls, (std::vector<std::string>{"queued:Added"}));
}

TEST_F(ZelScenarioTest, AddingAMissingSystemIsReportedAndIgnored) {
    ZelScenario scenario("Menu");
    // A null system is turned down without an exception: the caller gets null back, and the log
    // entry names the scenario.
    EXPECT_EQ(scenario.Add(nullptr, 0), nullptr);
    EXPECT_TRUE(Logged("Can't add a missing system to `Menu`."));
}

} // namespace
} // namespace ZelkitTests
