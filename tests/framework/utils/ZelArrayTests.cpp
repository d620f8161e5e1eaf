/*
 * Checks how the array helpers treat an array that several handles share. Adding and popping give
 * the caller a new array and leave other holders with the old one, while ZelArray's Swap and
 * Shuffle change the shared array in place. The tests therefore compare handles to see whether the
 * array was replaced, and dereferenced handles to see its contents. A fixture seeds the random
 * generator and collects logged errors, so random picks repeat from run to run and reports can be
 * counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/utils/ArrayEx.h"
#include "framework/utils/ZelArray.h"

namespace Zelkit::Utils {
namespace {

using Velqor::ArrayEx;

class ZelArrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Random::Seed(99);
        Engine::Log::SetConsoleEnabled(false);
        // The sink captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed; otherwise a later log entry would write into a dead object.
        _sinkId = Engine::Log::AddSink([this](const Engine::LogEntry& aEntry) {
            if (aEntry.severity == Engine::LogSeverity::Error) _errors.emplace_back(aEntry.text);
        });
    }
    void TearDown() override { Engine::Log::RemoveSink(_sinkId); }

    SharedArray<int> _array = MakeSharedArray<int>({10, 20, 30});
    std::vector<std::string> _errors;
    int _sinkId = 0;
};

TEST_F(ZelArrayTest, AddReplacesTheCallersArrayAndLeavesOtherHoldersTheOldOne) {
    SharedArray<int> other = _array;
    ZelArray::Add(_array, 40);
    EXPECT_NE(_array, other);
    EXPECT_EQ(*_array, (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(*other, (std::vector<int>{10, 20, 30}));

    // An empty handle counts as an empty array here: Add creates the array that holds the first
    // element.
    SharedArray<int> none;
    ZelArray::Add(none, 1);
    ASSERT_TRUE(none);
    EXPECT_EQ(*none, std::vector<int>{1});
}

TEST_F(ZelArrayTest, PopsReplaceTheCallersArray) {
    SharedArray<int> other = _array;
    EXPECT_EQ(ZelArray::PopFirst(_array), 10);
    EXPECT_EQ(*_array, (std::vector<int>{20, 30}));
    EXPECT_EQ(ZelArray::PopLast(_array), 30);
    EXPECT_EQ(*_array, std::vector<int>{20});
    EXPECT_EQ(*other, (std::vector<int>{10, 20, 30}));
}

TEST_F(ZelArrayTest, RemoveAtOutsideTheArrayIsReportedAndChangesNothing) {
    SharedArray<int> before = _array;
    EXPECT_FALSE(ZelArray::RemoveAt(_array, 3));
    EXPECT_FALSE(ZelArray::RemoveAt(_array, -1));
    EXPECT_EQ(_array, before);
    EXPECT_EQ(*_array, (std::vector<int>{10, 20, 30}));
    // One error is expected per refused call, and the first must name both the index and the
    // length. Index 3 is the first one past the end of three elements.
    ASSERT_EQ(_errors.size(), 2u);
    EXPECT_NE(_errors[0].find("index 3"), std::string::npos) << _errors[0];
    EXPECT_NE(_errors[0].find("length 3"), std::string::npos) << _errors[0];

    EXPECT_TRUE(ZelArray::RemoveAt(_array, 1));
    EXPECT_EQ(*_array, (std::vector<int>{10, 30}));
}

TEST_F(ZelArrayTest, PopOutsideTheArrayGivesTheDefaultQuietly) {
    SharedArray<int> before = _array;
    // Unlike RemoveAt, Pop logs nothing for a bad index and returns a value-initialised element,
    // which is 0 for int.
    for (int index : {-1, 3}) EXPECT_EQ(ZelArray::Pop(_array, index), 0);
    EXPECT_EQ(_array, before);
    EXPECT_TRUE(_errors.empty());

    // Pointer elements make the default recognisable as nullptr.
    SharedArray<std::shared_ptr<int>> empty = MakeSharedArray<std::shared_ptr<int>>();
    EXPECT_EQ(ZelArray::GetRandom(empty), nullptr);
    EXPECT_EQ(ZelArray::PopRandom(empty), nullptr);
    EXPECT_EQ(ArrayEx::GetRandom(empty), nullptr);
    EXPECT_EQ(ArrayEx::PopRandom(empty), nullptr);
    EXPECT_TRUE(empty->empty());
}

TEST_F(ZelArrayTest, ShuffleAndSwapWorkInPlaceForEveryHolder) {
    SharedArray<int> other = _array;
    ZelArray::Swap(_array, 0, 2);
    EXPECT_EQ(_array, other);
    EXPECT_EQ(*other, (std::vector<int>{30, 20, 10}));
    // Index 3 is outside the array, so this swap must leave the order as it was.
    ZelArray::Swap(_array, 0, 3);
    EXPECT_EQ(*other, (std::vector<int>{30, 20, 10}));

    SharedArray<int> many = MakeSharedArray<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    SharedArray<int> holder = many;
    const std::vector<int> original = *many;
    ZelArray::Shuffle(many);
    EXPECT_EQ(many, holder);
    // A fair shuffle of twelve elements keeps the original order once in 12!, about 479 million,
    // and the fixed seed makes the outcome repeatable.
    EXPECT_NE(*many, original);
    // The original is ascending, so sorting the shuffled copy must give it back if no element was
    // lost or duplicated.
    std::vector<int> sorted = *many;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, original);
}

TEST_F(ZelArrayTest, FindIndexGivesTheFirstMatch) {
    SharedArray<int> values = MakeSharedArray<int>({5, 8, 8, 1});
    EXPECT_EQ(ZelArray::FindIndex(values, [](int v) { return v == 8; }), 1);
    EXPECT_EQ(ZelArray::FindIndex(values, [](int v) { return v > 100; }), -1);
    // The predicate would accept anything, so -1 here can only come from the missing array.
    EXPECT_EQ(ZelArray::FindIndex(SharedArray<int>(), [](int) { return true; }), -1);
}

TEST_F(ZelArrayTest, ContainsTestsIdentityNotEquality) {
    auto a = std::make_shared<std::string>("a");
    SharedArray<std::shared_ptr<std::string>> names = MakeSharedArray<std::shared_ptr<std::string>>({a});
    EXPECT_TRUE(ZelArray::Contains(names, a));
    // The new string has the same text but another address, so the shared pointers differ.
    EXPECT_FALSE(ZelArray::Contains(names, std::make_shared<std::string>("a")));
    EXPECT_TRUE(ArrayEx::Contains(names, a));
    EXPECT_FALSE(ArrayEx::Contains(names, std::make_shared<std::string>("a")));
}

TEST_F(ZelArrayTest, CloneIsANewArrayWithTheSameElements) {
    SharedArray<int> clone = ZelArray::Clone(_array);
    EXPECT_NE(clone, _array);
    EXPECT_EQ(*clone, *_array);
    (*clone)[0] = 99;
    EXPECT_EQ((*_array)[0], 10);
}

TEST_F(ZelArrayTest, ArrayExPicksEveryIndexEquallyOften) {
    SharedArray<int> values = MakeSharedArray<int>({0, 1, 2, 3});
    constexpr int kDraws = 8000;
    std::map<int, int> counts;
    for (int i = 0; i < kDraws; ++i) ++counts[ArrayEx::GetRandom(values)];
    // The map gains a key only when a value is drawn, so its size shows that all four indices came
    // up before the 2000 +/- 320 check on their counts.
    ASSERT_EQ(counts.size(), 4u);
    // The rounding draw of ZelArray gives the ends half the weight; this one does not.
    for (const auto& [value, count] : counts) EXPECT_NEAR(count, kDraws / 4, kDraws / 25) << value;
}

TEST_F(ZelArrayTest, ArrayExShuffleGivesEveryOrderOfThreeAboutEquallyOften) {
    constexpr int kRounds = 6000;
    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < kRounds; ++i) {
        SharedArray<int> values = MakeSharedArray<int>({1, 2, 3});
        ArrayEx::Shuffle(values);
        ++orders[*values];
    }
    // Three distinct elements have 3! = 6 orders, each expected 1000 times with 150 allowed either
    // way. A shuffle that favours some orders would push counts outside that band.
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, count] : orders) EXPECT_NEAR(count, kRounds / 6, kRounds / 40);
}

TEST_F(ZelArrayTest, ArrayExLengthChangesReplaceTheCallersArray) {
    SharedArray<int> other = _array;
    ArrayEx::Add(_array, 40);
    EXPECT_EQ(ArrayEx::Pop(_array, 0), 10);
    // Whichever of 20, 30 and 40 is taken is a multiple of ten, so the check does not depend on
    // the draw. The size check below shows that an element really was removed.
    EXPECT_EQ(ArrayEx::PopRandom(_array) % 10, 0);
    EXPECT_EQ(_array->size(), 2u);
    EXPECT_EQ(*other, (std::vector<int>{10, 20, 30}));
}

} // namespace
} // namespace Zelkit::Utils
