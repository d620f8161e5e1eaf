/*
 * Runs ParseFrameScreenshot over tables of text: well-formed FRAME:PATH strings must fill the
 * frame and path, and malformed ones must return false with an error that mentions the faulty
 * part.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/app/AppOptions.h"

using namespace Engine;

namespace {

TEST(FrameScreenshotTest, ReadsFrameAndPathSplitAtTheFirstColon) {
    struct Case {
        const char* text;
        long long frame;
        const char* path;
    };
    // Later colons belong to the path, so 30:dir:with:colons.png gives frame 30 and path
    // dir:with:colons.png.
    for (Case c : {Case{"1:a.png", 1, "a.png"}, Case{"600:/tmp/out/lobby.png", 600, "/tmp/out/lobby.png"},
                   Case{"30:dir:with:colons.png", 30, "dir:with:colons.png"}}) {
        FrameScreenshot shot;
        std::string error;
        ASSERT_TRUE(ParseFrameScreenshot(c.text, shot, error)) << c.text << ": " << error;
        EXPECT_EQ(shot.frame, c.frame);
        EXPECT_EQ(shot.path, c.path);
    }
}

TEST(FrameScreenshotTest, RefusesMalformedTextNamingTheFault) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Frames count from 1, so 0 is refused like -5; the 20-digit number does not fit a long long
    // and must fail rather than wrap.
    for (Case c : {Case{"lobby.png", "FRAME:PATH"}, Case{":a.png", "whole number"}, Case{"0:a.png", "whole number"},
                   Case{"-5:a.png", "whole number"}, Case{"12x:a.png", "whole number"}, Case{"12:", "empty"},
                   Case{"99999999999999999999:a.png", "whole number"}}) {
        FrameScreenshot shot;
        std::string error;
        EXPECT_FALSE(ParseFrameScreenshot(c.text, shot, error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << ": " << error;
    }
}

} // namespace
