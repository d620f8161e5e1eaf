#pragma once

namespace Engine {

// Width and height in whole units: pixels of a framebuffer, or window coordinates.
struct IntSize {
    int width = 0;
    int height = 0;

    constexpr bool operator==(const IntSize&) const = default;
    constexpr bool Empty() const { return width <= 0 || height <= 0; }
};

} // namespace Engine
