#pragma once
// Reading the default framebuffer back and saving it as a PNG file.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/IntSize.h"

namespace Engine {

// RGBA pixels, rows top-down as on screen.
struct PixelImage {
    IntSize size;
    std::vector<Color32> pixels;

    // x from the left, y from the top.
    Color32 At(int aX, int aY) const { return pixels[static_cast<std::size_t>(aY) * size.width + aX]; }
};

class Screenshot {
public:
    // The frame drawn into the default framebuffer (call before the swap); aSize is the
    // drawable size in pixels. An empty size gives an empty image.
    static PixelImage ReadFramebuffer(IntSize aSize);
    // Writes aImage as a PNG at aPath, whole or not at all; false, with an error naming the path,
    // when the image is empty or the file cannot be written.
    static bool WritePng(const PixelImage& aImage, const std::string& aPath);
    // ReadFramebuffer, then WritePng.
    static bool Save(IntSize aSize, const std::string& aPath);
};

} // namespace Engine
