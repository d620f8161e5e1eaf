#include "engine/render/Mipmaps.h"

#include <gtest/gtest.h>

#include <vector>

namespace Engine {
namespace {

TEST(MipmapsTest, EachSideHalvesRoundingDownToAtLeastOnePixel) {
    const struct {
        IntSize size;
        IntSize halved;
    } cases[] = {{{4, 4}, {2, 2}}, {{1024, 360}, {512, 180}}, {{5, 3}, {2, 1}}, {{1, 4}, {1, 2}}, {{4, 1}, {2, 1}}, {{1, 1}, {1, 1}}};
    for (const auto& c : cases)
        EXPECT_EQ(HalvedSize(c.size), c.halved) << c.size.width << "x" << c.size.height;
}

TEST(MipmapsTest, EachPixelIsTheRoundedMeanOfItsBlockPerChannel) {
    // 4 by 2: two blocks; the channels differ so that a mixed-up channel or block shows.
    const std::vector<Color32> pixels = {
        {0, 10, 200, 255}, {1, 20, 200, 255}, {100, 0, 0, 0}, {100, 0, 0, 0},
        {2, 30, 200, 255}, {4, 40, 201, 254}, {100, 255, 0, 0}, {101, 255, 0, 2},
    };
    std::vector<Color32> half = HalveImage(pixels.data(), {4, 2});
    ASSERT_EQ(half.size(), 2u);
    EXPECT_EQ(half[0], (Color32{2, 25, 200, 255}));  // 7 / 4 rounds to 2; 200.25 to 200; 254.75 to 255
    EXPECT_EQ(half[1], (Color32{100, 128, 0, 1}));   // 127.5 rounds up; 0.5 rounds up
}

TEST(MipmapsTest, AnOddSideLeavesOutItsLastRowOrColumnAndASideOfOneStays) {
    const Color32 black{0, 0, 0, 255}, white{255, 255, 255, 255};
    // 3 by 3, white only in the last column and the last row: the one pixel made is black.
    std::vector<Color32> odd(9, black);
    for (int i = 0; i < 3; ++i) odd[static_cast<std::size_t>(i * 3 + 2)] = odd[static_cast<std::size_t>(6 + i)] = white;
    std::vector<Color32> half = HalveImage(odd.data(), {3, 3});
    ASSERT_EQ(half.size(), 1u);
    EXPECT_EQ(half[0], black);
    // One pixel high: pairs are averaged along the row only.
    const std::vector<Color32> row = {black, white, white, white};
    half = HalveImage(row.data(), {4, 1});
    ASSERT_EQ(half.size(), 2u);
    EXPECT_EQ(half[0], (Color32{128, 128, 128, 255}));
    EXPECT_EQ(half[1], white);
    // One pixel wide, the same down the column.
    half = HalveImage(row.data(), {1, 4});
    ASSERT_EQ(half.size(), 2u);
    EXPECT_EQ(half[0], (Color32{128, 128, 128, 255}));
    EXPECT_EQ(half[1], white);
}

} // namespace
} // namespace Engine
