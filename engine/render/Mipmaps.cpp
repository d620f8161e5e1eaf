/*
 * Computes one mipmap level from the level above it with a two-by-two box filter in integer
 * arithmetic.
 */
#include "engine/render/Mipmaps.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace Engine {

// A 5 by 1 image becomes 2 by 1. A 1 by 1 image stays 1 by 1, so a loop over levels needs its own
// stop there.
IntSize HalvedSize(IntSize aSize) { return {std::max(1, aSize.width / 2), std::max(1, aSize.height / 2)}; }

std::vector<Color32> HalveImage(const Color32* aPixels, IntSize aSize) {
    const IntSize half = HalvedSize(aSize);
    std::vector<Color32> result(static_cast<std::size_t>(half.width) * static_cast<std::size_t>(half.height));
    auto at = [&](int aX, int aY) -> const Color32& {
        return aPixels[static_cast<std::size_t>(aY) * static_cast<std::size_t>(aSize.width) + static_cast<std::size_t>(aX)];
    };
    for (int y = 0; y < half.height; ++y) {
        const int top = 2 * y;
        // The clamp acts only at height 1, where both rows are row 0 and each pixel counts twice.
        const int bottom = std::min(top + 1, aSize.height - 1);
        for (int x = 0; x < half.width; ++x) {
            const int left = 2 * x;
            const int right = std::min(left + 1, aSize.width - 1);
            const Color32& a = at(left, top);
            const Color32& b = at(right, top);
            const Color32& c = at(left, bottom);
            const Color32& d = at(right, bottom);
            // Adding 2 rounds to nearest: a sum of 7 gives 9 / 4 = 2. Four values of 255 give 1022
            // / 4 = 255, which still fits a byte.
            auto mean = [](int aSum) { return static_cast<std::uint8_t>((aSum + 2) / 4); };
            result[static_cast<std::size_t>(y) * static_cast<std::size_t>(half.width) + static_cast<std::size_t>(x)] = {
                mean(a.r + b.r + c.r + d.r), mean(a.g + b.g + c.g + d.g), mean(a.b + b.b + c.b + d.b),
                mean(a.a + b.a + c.a + d.a)};
        }
    }
    return result;
}

} // namespace Engine
