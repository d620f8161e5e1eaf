/*
 * Checks how a task stores a callback with its arguments, runs them through Execute and lets go of
 * them through Release. A test constructs the task with its ignore-cycle flag, hands over the
 * callback with SetProcess, chains SetArguments where the callback takes parameters, then calls
 * Execute and reads the returned bool as finished or not. The release tests watch shared_ptr
 * counts and weak_ptr expiry to see when the stored callback and arguments are really destroyed.
 */
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "framework/tasks/ZelInstantTask.h"
#include "framework/tasks/ZelTask.h"

namespace {

using Zelkit::Tasks::ITask;
using Zelkit::Tasks::ZelInstantTask;
using Zelkit::Tasks::ZelTask;

TEST(ZelTaskTest, ExecuteReturnsTheCallbacksResult) {
    bool result = false;
    int calls = 0;
    ZelTask<> task(false);
    // The callback reads result by reference, so changing the local between the two Execute calls
    // makes the same stored callback answer false first and true afterwards.
    task.SetProcess([&] {
        ++calls;
        return result;
    });
    EXPECT_FALSE(task.Execute());
    result = true;
    EXPECT_TRUE(task.Execute());
    EXPECT_EQ(calls, 2);
}

TEST(ZelTaskTest, InstantTaskIsFinishedAfterEveryCall) {
    int calls = 0;
    ZelInstantTask<> task(false);
    // This callback returns nothing, so the true from Execute comes from the instant task itself.
    task.SetProcess([&] { ++calls; });
    EXPECT_TRUE(task.Execute());
    EXPECT_EQ(calls, 1);
}

TEST(ZelTaskTest, StoredArgumentsArePassedInOrder) {
    std::string seen;
    ZelTask<int, std::string, char, double, bool> task(false);
    task.SetProcess([&](int aA, const std::string& aB, char aC, double aD, bool aE) {
            // The arguments become 1, two, 3, then 4.0 cut to the int 4, and T for true.
            seen = std::to_string(aA) + aB + aC + std::to_string(static_cast<int>(aD)) + (aE ? "T" : "F");
            return true;
        })
        .SetArguments(1, "two", '3', 4.0, true);
    EXPECT_TRUE(task.Execute());
    EXPECT_EQ(seen, "1two34T");

    std::string instantSeen;
    ZelInstantTask<std::string, int> instant(false);
    instant.SetProcess([&](std::string aName, int aCount) { instantSeen = aName + std::to_string(aCount); })
        .SetArguments("hand", 2);
    EXPECT_TRUE(instant.Execute());
    EXPECT_EQ(instantSeen, "hand2");
}

TEST(ZelTaskTest, IgnoreCycleIsSetOnConstructionAndCanChange) {
    ZelTask<> task(true);
    ITask& asTask = task;
    EXPECT_TRUE(asTask.IgnoreCycle());
    asTask.SetIgnoreCycle(false);
    EXPECT_FALSE(asTask.IgnoreCycle());
}

TEST(ZelTaskTest, ReleaseDropsTheCallbackAndTheArguments) {
    auto captured = std::make_shared<int>(0);
    auto argument = std::make_shared<int>(0);
    int calls = 0;
    ZelTask<std::shared_ptr<int>> task(false);
    task.SetProcess([&calls, captured](const std::shared_ptr<int>&) {
            ++calls;
            return false;
        })
        .SetArguments(argument);
    // One reference is the local and the other is held by the task, so a count of 1 after Release
    // means the task kept nothing.
    ASSERT_EQ(captured.use_count(), 2);
    ASSERT_EQ(argument.use_count(), 2);
    task.Release();
    EXPECT_EQ(captured.use_count(), 1);
    EXPECT_EQ(argument.use_count(), 1);
    EXPECT_TRUE(task.Execute()) << "a released step has nothing to wait for";
    EXPECT_EQ(calls, 0);
}

// A callback that releases its own step (as breaking or killing its manager does) keeps running
// on what it captured; the release happens when it returns.
TEST(ZelTaskTest, ReleaseFromInsideTheCallbackWaitsUntilItReturns) {
    auto captured = std::make_shared<std::string>("still here");
    std::string seenAfterRelease;
    ZelInstantTask<std::string> task(false);
    task.SetProcess([&task, &seenAfterRelease, captured](const std::string& aArgument) {
            task.Release();
            seenAfterRelease = *captured + "/" + aArgument;
        })
        .SetArguments("argument");
    std::weak_ptr<std::string> watch = captured;
    // With the local gone, the callback's capture is the sole owner, so watch expires exactly when
    // the task destroys the callback.
    captured.reset();
    EXPECT_TRUE(task.Execute());
    EXPECT_EQ(seenAfterRelease, "still here/argument");
    EXPECT_TRUE(watch.expired()) << "released once the callback returned";
}

TEST(ZelTaskTest, ReleaseAskedBeforeAThrowHappensWhileUnwinding) {
    auto captured = std::make_shared<int>(0);
    ZelTask<> task(false);
    // The return type must be spelled out: the body has no return statement and would otherwise be
    // deduced as void.
    task.SetProcess([&task, captured]() -> bool {
        task.Release();
        throw std::runtime_error("step failed");
    });
    std::weak_ptr<int> watch = captured;
    captured.reset();
    EXPECT_THROW(task.Execute(), std::runtime_error);
    EXPECT_TRUE(watch.expired());
}

} // namespace
