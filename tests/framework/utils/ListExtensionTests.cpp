/*
 * Exercises the list helpers, mostly on a fixture list of 10, 20, 30 and 40 that is rebuilt for
 * each test. First, Last, GetRandom and Clone leave their list as it was, while the pops, Swap and
 * Shuffle change it in place. A request that cannot be met, such as an empty list or a bad index,
 * changes nothing, and where an element is returned it is a default value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "framework/utils/ListExtension.h"

namespace Zelkit::Extensions {
namespace {

class ListExtensionTest : public ::testing::Test {
protected:
    // Reseeding before each test makes its random sequence independent of which tests ran earlier.
    void SetUp() override { Engine::Random::Seed(7); }
    std::vector<int> _list{10, 20, 30, 40};
};

TEST_F(ListExtensionTest, EmptyListGivesTheDefaultAndStaysEmpty) {
    std::vector<std::shared_ptr<int>> empty;
    EXPECT_EQ(ListExtension::GetRandom(empty), nullptr);
    EXPECT_EQ(ListExtension::PopRandom(empty), nullptr);
    EXPECT_EQ(ListExtension::First(empty), nullptr);
    EXPECT_EQ(ListExtension::Last(empty), nullptr);
    EXPECT_EQ(ListExtension::PopFirst(empty), nullptr);
    EXPECT_EQ(ListExtension::PopLast(empty), nullptr);
    EXPECT_TRUE(empty.empty());
    std::vector<int> numbers;
    // For int the default is 0, so the result alone cannot tell an empty list from a stored 0.
    EXPECT_EQ(ListExtension::PopFirst(numbers), 0);
    EXPECT_TRUE(ListExtension::Clone(numbers).empty());
}

TEST_F(ListExtensionTest, PopsRemoveAndReturnTheirElement) {
    EXPECT_EQ(ListExtension::First(_list), 10);
    EXPECT_EQ(ListExtension::Last(_list), 40);
    EXPECT_EQ(ListExtension::PopFirst(_list), 10);
    EXPECT_EQ(_list, (std::vector<int>{20, 30, 40}));
    EXPECT_EQ(ListExtension::PopLast(_list), 40);
    EXPECT_EQ(_list, (std::vector<int>{20, 30}));
    EXPECT_EQ(ListExtension::Pop(_list, 1), 30);
    EXPECT_EQ(_list, (std::vector<int>{20}));
}

TEST_F(ListExtensionTest, PopOutsideTheListRemovesNothing) {
    // Four elements allow indices 0 to 3, so 4 is the first one past the end and -1 the first one
    // below the start.
    for (int index : {-1, 4, 100}) {
        EXPECT_EQ(ListExtension::Pop(_list, index), 0) << index;
        EXPECT_EQ(_list, (std::vector<int>{10, 20, 30, 40})) << index;
    }
}

TEST_F(ListExtensionTest, PopRandomTakesOutEveryElementOnce) {
    std::vector<int> popped;
    while (!_list.empty()) popped.push_back(ListExtension::PopRandom(_list));
    // The pops arrive in random order; sorting leaves only the content to compare, so a lost or
    // repeated element would show.
    std::sort(popped.begin(), popped.end());
    EXPECT_EQ(popped, (std::vector<int>{10, 20, 30, 40}));
}

TEST_F(ListExtensionTest, GetRandomReachesFirstAndLast) {
    std::map<int, int> counts;
    for (int i = 0; i < 600; ++i) ++counts[ListExtension::GetRandom(_list)];
    // Exactly four keys means that each element was drawn and that no default 0 slipped in.
    EXPECT_EQ(counts.size(), 4u);
    EXPECT_EQ(_list.size(), 4u);
}

TEST_F(ListExtensionTest, SwapIgnoresEqualAndOutOfRangeIndices) {
    struct Case {
        int a;
        int b;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {0, 3, {40, 20, 30, 10}},
        {2, 1, {10, 30, 20, 40}},
        {1, 1, {10, 20, 30, 40}},
        {0, 4, {10, 20, 30, 40}},
        {-1, 2, {10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        // Each row swaps a fresh copy, so an earlier row cannot affect the next.
        std::vector<int> list = _list;
        ListExtension::Swap(list, c.a, c.b);
        EXPECT_EQ(list, c.expected) << c.a << ", " << c.b;
    }
}

TEST_F(ListExtensionTest, ShuffleKeepsTheElementsAndChangesTheOrder) {
    std::vector<int> list(20);
    for (int i = 0; i < 20; ++i) list[i] = i;
    const std::vector<int> original = list;
    ListExtension::Shuffle(list);
    // A shuffle may by chance return the starting order, so this check relies on the fixed seed as
    // well as on the 20 distinct elements.
    EXPECT_NE(list, original);
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, original);

    std::vector<int> single{5};
    ListExtension::Shuffle(single);
    EXPECT_EQ(single, std::vector<int>{5});
}

TEST_F(ListExtensionTest, CloneSharesTheElementObjects) {
    std::vector<std::shared_ptr<std::string>> list{std::make_shared<std::string>("a"), std::make_shared<std::string>("b")};
    auto clone = ListExtension::Clone(list);
    // The vectors are separate, so shortening the clone leaves the original at two, yet both hold
    // pointers to the same strings.
    clone.pop_back();
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(clone.front(), list.front());
}

} // namespace
} // namespace Zelkit::Extensions
