/*
 * Checks that an inline function calls the callable it holds, tests false when given nothing to
 * call, and releases its captures exactly once through moves, reassignment and destruction.
 * Ownership is observed from outside, with a counter of live captures or a weak pointer.
 */
#include "engine/core/InlineFunction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

using Engine::InlineFunction;

namespace {

// Counts how many of its copies are alive, so a test sees every capture destroyed exactly once.
struct Tracked {
    explicit Tracked(int* aAlive) : alive(aAlive) { ++*alive; }
    Tracked(const Tracked& aOther) : alive(aOther.alive) { ++*alive; }
    // A move adds one as well, because the source stays alive until its own destructor runs; an
    // unchanged count after a move therefore means that the source was destroyed.
    Tracked(Tracked&& aOther) noexcept : alive(aOther.alive) { ++*alive; }
    ~Tracked() { --*alive; }
    int* alive;
};

TEST(InlineFunctionTest, CallsWhatItHoldsWithItsArgumentsAndResult) {
    std::string text = "a";
    InlineFunction<int(int, std::string&)> append = [suffix = std::string("bc")](int aTimes, std::string& aText) {
        for (int i = 0; i < aTimes; ++i) aText += suffix;
        return static_cast<int>(aText.size());
    };
    ASSERT_TRUE(append);
    EXPECT_EQ(append(2, text), 5);
    EXPECT_EQ(text, "abcbc");
}

TEST(InlineFunctionTest, EmptyCallablesMakeAnEmptyFunction) {
    EXPECT_FALSE(InlineFunction<void()>());
    EXPECT_FALSE(InlineFunction<void()>(nullptr));
    // An empty std::function is still an object, so this checks that its emptiness is carried over
    // rather than wrapped as something callable.
    EXPECT_FALSE(InlineFunction<void()>(std::function<void()>()));
    void (*none)() = nullptr;
    EXPECT_FALSE(InlineFunction<void()>(none));
    EXPECT_TRUE(InlineFunction<void()>([] {})) << "a lambda without captures converts to a pointer, never a null one";
    int calls = 0;
    InlineFunction<void()> wrapped(std::function<void()>([&] { ++calls; }));
    wrapped();
    EXPECT_EQ(calls, 1) << "a std::function is kept whole";
}

TEST(InlineFunctionTest, MovingTransfersTheCallableAndEveryCaptureIsDestroyedOnce) {
    int alive = 0;
    int calls = 0;
    {
        InlineFunction<void()> first = [tracked = Tracked(&alive), &calls] { ++calls; };
        EXPECT_EQ(alive, 1);
        InlineFunction<void()> second = std::move(first);
        EXPECT_FALSE(first);
        EXPECT_EQ(alive, 1) << "the moved-from room was emptied";
        second();
        EXPECT_EQ(calls, 1);

        InlineFunction<void()> third = [tracked = Tracked(&alive)] {};
        EXPECT_EQ(alive, 2);
        // The count goes from 2 to 1: the old capture is destroyed and the one from second takes
        // its place.
        third = std::move(second);  // the callable third held goes first
        EXPECT_EQ(alive, 1);
        third();
        EXPECT_EQ(calls, 2);
        third = nullptr;
        EXPECT_EQ(alive, 0);
        EXPECT_FALSE(third);

        // This one is not reset, so leaving the scope must destroy its capture.
        InlineFunction<void()> kept = [tracked = Tracked(&alive)] {};
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0) << "destroyed with the function";
}

TEST(InlineFunctionTest, HoldsCapturesTooLargeForAStdFunctionsOwnBuffer) {
    auto shared = std::make_shared<int>(7);
    std::weak_ptr<int> watch = shared;
    // Moving the shared pointer in leaves the capture as sole owner, so the weak pointer expires
    // as soon as the capture is destroyed.
    InlineFunction<int()> read = [shared = std::move(shared), extra = 35] { return *shared + extra; };
    EXPECT_EQ(read(), 42);
    read = nullptr;
    EXPECT_TRUE(watch.expired());
}

} // namespace
