/*
 * Checks the order in which PathChangedEvent calls its listeners and how the list may change, even
 * from inside a running round; the listeners append to a string that records the calls.
 */
#include "engine/path/PathChangedEvent.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::PathChangedEvent;

TEST(PathChangedEvent, CallsListenersInOrderUntilRemoved) {
    PathChangedEvent event;
    std::string calls;
    auto a = event.Add([&] { calls += "a"; });
    event.Add([&] { calls += "b"; });
    event.Invoke();
    EXPECT_TRUE(event.Remove(a));
    EXPECT_FALSE(event.Remove(a));
    event.Invoke();
    // "ab" from the first round, then "b" alone, since a is gone.
    EXPECT_EQ(calls, "abb");
    EXPECT_EQ(event.Count(), 1u);
}

TEST(PathChangedEvent, ListenersMayChangeTheListWhileCalled) {
    PathChangedEvent event;
    std::string calls;
    PathChangedEvent::Token second = 0;
    event.Add([&] {
        calls += "1";
        event.Remove(second);                     // not called in this round
        event.Add([&] { calls += "3"; });         // first called in the next round
    });
    second = event.Add([&] { calls += "2"; });
    event.Invoke();
    EXPECT_EQ(calls, "1");
    event.Invoke();
    // The second round adds another "3", which has not been called yet.
    EXPECT_EQ(calls, "113");
}

} // namespace
