/*
 * Saves the default framebuffer as a PNG in three stages: the pixels are read and flipped, encoded
 * in memory, then written to disk. Because encoding finishes before a file is opened, an encoder
 * failure touches nothing on disk. Save needs no check of its own between the stages, since
 * WritePng refuses the empty image that a failed size check returns.
 */
#include "engine/render/Screenshot.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// Callback for the PNG encoder; aContext is the byte vector that WritePng passes in. Appending
// keeps the result right however many pieces the encoder delivers.
void AppendBytes(void* aContext, void* aData, int aSize) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(aContext);
    auto* data = static_cast<unsigned char*>(aData);
    bytes->insert(bytes->end(), data, data + aSize);
}

// Writes through a temporary file beside the target and renames it, so that a failure never
// leaves a truncated picture under the target name.
bool WriteWhole(const std::vector<unsigned char>& aBytes, const std::string& aPath) {
    std::string temporary = aPath + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        Log::Error(fmt::format("Screenshot '{}' could not be written: {}", aPath, std::strerror(errno)));
        return false;
    }
    bool written = std::fwrite(aBytes.data(), 1, aBytes.size(), file) == aBytes.size();
    // Saved at once, because fclose may change errno.
    int error = written ? 0 : errno;
    // Closing flushes buffered bytes, so a full disk may show up only here. An earlier write error
    // is kept as the reported reason.
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    std::error_code renameError;
    if (written) std::filesystem::rename(temporary, aPath, renameError);
    if (!written || renameError) {
        // A separate code, so that the clean-up cannot overwrite the rename's reason before it is
        // logged below.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        Log::Error(fmt::format("Screenshot '{}' could not be written: {}", aPath,
                               written ? renameError.message() : std::strerror(error)));
        return false;
    }
    return true;
}

} // namespace

PixelImage Screenshot::ReadFramebuffer(IntSize aSize) {
    PixelImage image;
    if (aSize.Empty()) return image;
    image.size = aSize;
    // The cast makes the product a size_t, so a large image does not overflow int.
    image.pixels.resize(static_cast<std::size_t>(aSize.width) * aSize.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Rows must be packed without gaps to fit the vector: at a leftover alignment of 8, a row of 3
    // pixels would take 16 bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, aSize.width, aSize.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL's rows run bottom-up.
    for (int top = 0, bottom = aSize.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.pixels.begin() + static_cast<std::ptrdiff_t>(top) * aSize.width,
                         image.pixels.begin() + static_cast<std::ptrdiff_t>(top + 1) * aSize.width,
                         image.pixels.begin() + static_cast<std::ptrdiff_t>(bottom) * aSize.width);
    // With a height of 5, rows 0 and 4 and then 1 and 3 have been swapped, and the middle row
    // stays in place.
    return image;
}

bool Screenshot::WritePng(const PixelImage& aImage, const std::string& aPath) {
    // The encoder gets a bare pointer and reads width times height pixels, so a shorter vector
    // would be read past its end.
    if (aImage.size.Empty() ||
        aImage.pixels.size() != static_cast<std::size_t>(aImage.size.width) * aImage.size.height) {
        Log::Error(fmt::format("Screenshot '{}' not written: the image is empty", aPath));
        return false;
    }
    std::vector<unsigned char> bytes;
    int encoded = stbi_write_png_to_func(AppendBytes, &bytes, aImage.size.width, aImage.size.height, 4,
                                         aImage.pixels.data(), aImage.size.width * 4);
    if (encoded == 0) {
        Log::Error(fmt::format("Screenshot '{}' not written: PNG encoding failed", aPath));
        return false;
    }
    return WriteWhole(bytes, aPath);
}

bool Screenshot::Save(IntSize aSize, const std::string& aPath) {
    return WritePng(ReadFramebuffer(aSize), aPath);
}

} // namespace Engine
