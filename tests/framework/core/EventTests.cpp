// Multicast events: subscription order, changes while raising, removal by object and member or token.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/Event.h"

namespace ZelkitTests {
namespace {

using Zelkit::Event;

// The running test's list, reached through a global because a free function cannot capture it. The
// handlers use it unchecked, so they may run only between SetUp and TearDown.
std::vector<std::string>* gHeard = nullptr;

void FreeHandler(int aValue) { gHeard->push_back("free:" + std::to_string(aValue)); }

// Has two handlers of the same signature, so that a removal has to tell members apart and not just
// objects.
class Listener {
public:
    explicit Listener(std::string aName) : name(std::move(aName)) {}
    void ValueHandler(int aValue) { gHeard->push_back(name + ":" + std::to_string(aValue)); }
    void OtherHandler(int aValue) { gHeard->push_back(name + "-other:" + std::to_string(aValue)); }
    std::string name;
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { gHeard = &heard; }
    void TearDown() override { gHeard = nullptr; }
    std::vector<std::string> heard;
};

TEST_F(EventTest, ListenersRunInSubscriptionOrder) {
    Event<int> event;
    Listener a("a");
    event.Add(&a, &Listener::ValueHandler);
    event.Add(&FreeHandler);
    event.Add([&](int aValue) { heard.push_back("lambda:" + std::to_string(aValue)); });
    event.Invoke(7);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:7", "free:7", "lambda:7"}));
    EXPECT_EQ(event.Count(), 3u);
}

TEST_F(EventTest, RemovalMatchesObjectAndMember) {
    Event<int> event;
    Listener a("a");
    Listener b("b");
    event.Add(&a, &Listener::ValueHandler);
    event.Add(&b, &Listener::ValueHandler);
    event.Add(&a, &Listener::OtherHandler);
    // Takes out one of three: b keeps the same member and a keeps its other one, so neither half
    // of the pair is enough to match.
    EXPECT_TRUE(event.Remove(&a, &Listener::ValueHandler));
    EXPECT_FALSE(event.Remove(&a, &Listener::ValueHandler)) << "nothing left to remove";
    event.Invoke(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"b:1", "a-other:1"}));
}

TEST_F(EventTest, ACallableIsRemovedByItsToken) {
    Event<int> event;
    int first = 0;
    int second = 0;
    // A lambda has no object and member to name it by, so the token from Add is the handle.
    const auto firstToken = event.Add([&](int) { ++first; });
    event.Add([&](int) { ++second; });
    EXPECT_TRUE(event.Remove(firstToken));
    EXPECT_FALSE(event.Remove(firstToken));
    event.Invoke(0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(EventTest, ListenerAddedWhileRaisingWaitsForTheNextRaise) {
    Event<int> event;
    Listener late("late");
    bool added = false;
    // The first raise covers the listeners present when it began. The flag keeps the second raise
    // from adding late again.
    event.Add([&](int) {
        if (!added) event.Add(&late, &Listener::ValueHandler);
        added = true;
    });
    event.Invoke(1);
    EXPECT_TRUE(heard.empty());
    event.Invoke(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"late:2"}));
}

TEST_F(EventTest, ListenerRemovedWhileRaisingIsNotCalledAfterwards) {
    Event<int> event;
    Listener victim("victim");
    // Runs before the victim because it subscribed first, so the victim is gone before its turn in
    // the same raise.
    event.Add([&](int) { event.Remove(&victim, &Listener::ValueHandler); });
    event.Add(&victim, &Listener::ValueHandler);
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(event.Count(), 1u);
}

TEST_F(EventTest, ListenerMayRemoveItselfAndRaiseAgain) {
    Event<int> event;
    Event<int>::Token self = 0;
    int calls = 0;
    // The token is captured by reference, as it is known only after Add returns. The lambda still
    // reads its captures after removing itself, so the event must keep it alive until it returns.
    self = event.Add([&](int aDepth) {
        ++calls;
        event.Remove(self);
        if (aDepth == 0) event.Invoke(1);  // nested raise: already removed, not called again
    });
    event.Invoke(0);
    event.Invoke(0);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace ZelkitTests
