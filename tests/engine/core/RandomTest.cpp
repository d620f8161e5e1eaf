/*
 * Checks the static random generator: draws stay inside their ranges, spread evenly, and repeat
 * after the same seed.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/Random.h"

using namespace Engine;

namespace {

TEST(RandomTest, RangesKeepTheirBounds) {
    Random::Seed(7);
    std::array<int, 4> hits{};
    for (int i = 0; i < 20000; ++i) {
        float unit = Random::Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
        float ranged = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(ranged, -2.0f);
        ASSERT_LE(ranged, 3.0f);
        int k = Random::Range(0, 4);  // the upper bound is excluded
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 4);
        ++hits[static_cast<std::size_t>(k)];
    }
    // 20000 draws over 4 values average 5000 each, so 4000 leaves a margin of a fifth; the fixed
    // seed keeps the counts from varying between runs.
    for (int count : hits) EXPECT_GT(count, 4000) << "every value comes up about equally often";
    // An empty integer range gives its lower bound, although the upper bound is otherwise
    // excluded.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5.0f, 5.0f), 5.0f);
}

TEST(RandomTest, SeedRepeatsTheSequence) {
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 8; ++i) values.push_back(Random::Value());
        return values;
    };
    Random::Seed(42);
    std::vector<float> first = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), first);
}

} // namespace
