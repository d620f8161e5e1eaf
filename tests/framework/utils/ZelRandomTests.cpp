/*
 * Checks the random ranges and the two identifier generators. The integer range includes both
 * bounds and rounds a scaled draw to the nearest integer, halves to even, which the tests
 * recognise by counting results over thousands of draws. The fixture reseeds the engine generator
 * before each test, so these counts repeat and do not depend on test order. The identifiers are
 * checked by their form, since their text differs between runs.
 */
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "framework/utils/ZelRandom.h"

namespace Zelkit::Utils {
namespace {

class ZelRandomTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Random::Seed(20240611); }
};

TEST_F(ZelRandomTest, EqualBoundsAlwaysGiveThatBound) {
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(ZelRandom::Range(5, 5), 5);
}

TEST_F(ZelRandomTest, IntegerRangeReachesBothBoundsWithHalfWeightEnds) {
    constexpr int kDraws = 12000;
    std::array<int, 4> counts{};
    for (int i = 0; i < kDraws; ++i) {
        // Rounding a draw between 0 and 3 gives each end an interval of length 0.5 and each inner
        // value one of length 1. Of 12000 draws that is about 2000 for 0 and 3 and 4000 for 1 and
        // 2, with 400 allowed either way.
        const int value = ZelRandom::Range(0, 3);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 3);
        ++counts[value];
    }
    // Expected 1/6, 1/3, 1/3, 1/6 of the draws.
    for (int end : {0, 3}) EXPECT_NEAR(counts[end], kDraws / 6, kDraws / 30) << end;
    for (int inner : {1, 2}) EXPECT_NEAR(counts[inner], kDraws / 3, kDraws / 30) << inner;
}

TEST_F(ZelRandomTest, ZeroToOneGivesBothAboutEquallyOften) {
    constexpr int kDraws = 10000;
    int ones = 0;
    for (int i = 0; i < kDraws; ++i) ones += ZelRandom::Range(0, 1);
    EXPECT_NEAR(ones, kDraws / 2, kDraws / 20);
}

TEST_F(ZelRandomTest, SwappedBoundsStayBetweenThem) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The larger bound comes first; the result must still lie within -1 to 3, and the set
        // below shows that all five values are reached, both bounds included.
        const int value = ZelRandom::Range(3, -1);
        ASSERT_GE(value, -1);
        ASSERT_LE(value, 3);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2, 3}));
}

TEST_F(ZelRandomTest, WidestRangeStaysInsideAndCoversBothSigns) {
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 200; ++i) {
        // The span of this range is 2^32 - 1, which does not fit in an int, so computing it in int
        // arithmetic would overflow.
        const int value = ZelRandom::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        negative |= value < 0;
        positive |= value > 0;
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
}

// With a span of 2^23 the scaled draws above 2^22 fall on a grid of halves, and about half of them
// are exactly x.5. Rounding those to the even neighbour makes about 3/4 of the results even;
// rounding halves up (or truncating) would leave even and odd results equally common.
TEST_F(ZelRandomTest, HalvesRoundToTheEvenNeighbour) {
    constexpr int kSpan = 1 << 23;
    int upper = 0;
    int even = 0;
    for (int i = 0; i < 8000; ++i) {
        const int value = ZelRandom::Range(0, kSpan);
        // Floats from 2^22 to 2^23 are spaced 0.5 apart. Below that the grid is finer and exact
        // halves are rarer, which would pull the share of even results back towards one half.
        if (value < kSpan / 2) continue;
        ++upper;
        even += value % 2 == 0;
    }
    ASSERT_GT(upper, 2000);
    // 0.68 separates the expected 0.75 from the 0.5 of other rounding rules. With more than 2000
    // samples the standard deviation is about 0.01, so chance hardly blurs the two.
    EXPECT_GT(static_cast<double>(even) / upper, 0.68);
}

TEST_F(ZelRandomTest, FloatRangeStaysWithinTheBounds) {
    float lowest = std::numeric_limits<float>::max();
    float highest = std::numeric_limits<float>::lowest();
    for (int i = 0; i < 5000; ++i) {
        const float value = ZelRandom::Range(-2.0f, 6.0f);
        ASSERT_GE(value, -2.0f);
        ASSERT_LE(value, 6.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    // A tenth is 1/80 of the span of 8, so about 62 of the 5000 draws should fall this close to
    // each bound.
    EXPECT_LT(lowest, -1.9f);
    EXPECT_GT(highest, 5.9f);
    for (int i = 0; i < 1000; ++i) {
        // The vector's x and y serve as the two bounds, here with the larger first.
        const float value = ZelRandom::Range(Engine::Vector2(10.0f, 4.0f));
        ASSERT_GE(value, 4.0f);
        ASSERT_LE(value, 10.0f);
    }
}

TEST_F(ZelRandomTest, GuidDefaultHasTheStandardVersionFourForm) {
    const std::string guid = ZelRandom::GetGuidDefault();
    ASSERT_EQ(guid.size(), 36u) << guid;
    for (std::size_t i = 0; i < guid.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            EXPECT_EQ(guid[i], '-') << guid;
        } else {
            // The casts matter because the cctype functions have undefined behaviour for negative
            // char values.
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(guid[i])) && !std::isupper(static_cast<unsigned char>(guid[i])))
                << guid;
        }
    }
    EXPECT_EQ(guid[14], '4') << guid;
    // This digit carries the variant: its top two bits are 10, which leaves 8, 9, a and b.
    EXPECT_NE(std::string("89ab").find(guid[19]), std::string::npos) << guid;
}

TEST_F(ZelRandomTest, GuidDefaultDoesNotRepeatAfterReseeding) {
    const std::string first = ZelRandom::GetGuidDefault();
    // This is the seed from SetUp, so an identifier drawn from the engine generator would come out
    // the same again.
    Engine::Random::Seed(20240611);
    EXPECT_NE(ZelRandom::GetGuidDefault(), first);
}

TEST_F(ZelRandomTest, GuidIsSecondsAndTwoDraws) {
    const auto before = std::time(nullptr);
    const std::string guid = ZelRandom::GetGuid();
    const auto after = std::time(nullptr);

    const std::size_t firstHyphen = guid.find('-');
    const std::size_t secondHyphen = guid.find('-', firstHyphen + 1);
    ASSERT_NE(secondHyphen, std::string::npos) << guid;
    ASSERT_EQ(guid.find('-', secondHyphen + 1), std::string::npos) << guid;
    const long long seconds = std::stoll(guid.substr(0, firstHyphen));
    // Reading the clock before and after the call keeps the check valid when the second changes in
    // between.
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
    for (const std::string& part : {guid.substr(firstHyphen + 1, secondHyphen - firstHyphen - 1), guid.substr(secondHyphen + 1)}) {
        ASSERT_FALSE(part.empty()) << guid;
        EXPECT_TRUE(part == "0" || part.front() != '0') << guid;
        EXPECT_LE(std::stoll(part), 1000000) << guid;
    }
}

} // namespace
} // namespace Zelkit::Utils
