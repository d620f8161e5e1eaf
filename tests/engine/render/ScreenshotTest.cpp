/*
 * Checks that an image written as PNG decodes to the same pixels, and that a failed write reports
 * one error and leaves nothing on disk. The images are filled by hand, so no GL context is needed.
 * Each test has a folder of its own, which lets it find leftover temporary files by counting
 * entries.
 */
#include "engine/render/Screenshot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>

#include "tests/engine/render/LogCapture.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// 3x2 image whose every pixel differs, so a flip or a shift shows.
PixelImage SmallImage() {
    PixelImage image;
    image.size = {3, 2};
    // The factors keep every channel within a byte: the last pixel, i = 5, is (200, 105, 25).
    for (int i = 0; i < 6; ++i)
        image.pixels.push_back({static_cast<std::uint8_t>(40 * i), static_cast<std::uint8_t>(255 - 30 * i),
                                static_cast<std::uint8_t>(i * i), 255});
    return image;
}

class ScreenshotTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        _folder = fs::temp_directory_path() / ("velqor-screenshot-" + std::string(info->name()) + "-" +
                                               std::to_string(::getpid()));
        // Clears what an earlier, interrupted run with the same process id may have left.
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    fs::path _folder;
};

TEST_F(ScreenshotTest, WritesAPngThatDecodesToTheSamePixelsTopRowFirst) {
    PixelImage image = SmallImage();
    std::string path = (_folder / "shot.png").string();
    ASSERT_TRUE(Screenshot::WritePng(image, path));
    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels makes the decoded data RGBA whatever the file holds, which the offsets
    // below depend on.
    unsigned char* decoded = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(decoded, nullptr) << stbi_failure_reason();
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // The last pixel, x 2 and y 1, starts at byte (1 * 3 + 2) * 4 = 20.
            const unsigned char* p = decoded + (y * 3 + x) * 4;
            EXPECT_EQ((Color32{p[0], p[1], p[2], p[3]}), image.At(x, y)) << x << "," << y;
        }
    stbi_image_free(decoded);
    EXPECT_EQ(std::distance(fs::directory_iterator(_folder), fs::directory_iterator()), 1) << "temporary file left";
}

TEST_F(ScreenshotTest, FailsWithAnErrorNamingThePath) {
    struct Case {
        const char* fault;
        PixelImage image;
        std::string path;
    };
    PixelImage mismatched = SmallImage();
    // Leaves 5 pixels for a size of 3 by 2.
    mismatched.pixels.pop_back();
    const Case cases[] = {
        {"missing folder", SmallImage(), (_folder / "absent" / "shot.png").string()},
        {"empty image", PixelImage{}, (_folder / "empty.png").string()},
        {"pixels short of the size", mismatched, (_folder / "short.png").string()},
        {"path is a folder", SmallImage(), _folder.string()},
    };
    for (const Case& c : cases) {
        // A new capture per case, so that errors do not add up across the loop.
        LogCapture log;
        EXPECT_FALSE(Screenshot::WritePng(c.image, c.path)) << c.fault;
        // Must stop on a mismatch, because the next line reads the first entry.
        ASSERT_EQ(log.Errors().size(), 1u) << c.fault;
        EXPECT_THAT(log.Errors()[0], HasSubstr(c.path)) << c.fault;
    }
    EXPECT_TRUE(fs::is_directory(_folder)) << "a failed write replaced the folder";
    // Holds for all four cases together, as they share the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(_folder), fs::directory_iterator()), 0) << "a failed write left a file";
}

} // namespace
} // namespace Engine
