/*
 * Checks the widget renderer by its pixels: a test fills a draw list with quads, Render draws it
 * over a blue frame, and the result is read back from the framebuffer. The draw list counts rows
 * from the bottom while the image is stored from the top, so tests read pixels through At, which
 * flips the row. Texture id 0 serves both for plain coloured quads and as the result of a failed
 * CreateTexture. Two tests also capture the log to count reported errors.
 */
#include "engine/render/UiRenderer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Screenshot.h"
#include "tests/engine/render/HeadlessGlTest.h"
#include "tests/engine/render/LogCapture.h"

namespace Engine {
namespace {

// Pure blue, so that any red or green in a pixel comes from a quad and lost blue shows how much
// was covered.
constexpr Color32 kBackground{0, 0, 255, 255};

// The tolerance absorbs rounding in blending and sampling; alpha is not compared.
testing::AssertionResult Near(Color32 aActual, Color32 aExpected, int aTolerance = 2) {
    if (std::abs(aActual.r - aExpected.r) <= aTolerance && std::abs(aActual.g - aExpected.g) <= aTolerance &&
        std::abs(aActual.b - aExpected.b) <= aTolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "pixel (" << int(aActual.r) << ", " << int(aActual.g) << ", " << int(aActual.b)
                                       << ") expected (" << int(aExpected.r) << ", " << int(aExpected.g) << ", "
                                       << int(aExpected.b) << ")";
}

// Draws hand-filled lists over a blue frame and reads the pixels back.
class UiRendererTest : public HeadlessGlTest {
protected:
    void SetUp() override {
        HeadlessGlTest::SetUp();
        // Without a usable context from the base there is nothing to create the renderer on.
        if (IsSkipped() || HasFatalFailure()) return;
        _renderer = UiRenderer::Create();
        ASSERT_NE(_renderer, nullptr);
    }

    // A quad from (aX, aY) (pixels from the bottom-left) of aWidth by aHeight over the uv rectangle.
    void Add(UiTextureId aTexture, float aX, float aY, float aWidth, float aHeight, Color32 aColor,
             Rect aUv = Rect(0, 0, 1, 1)) {
        // Runs bottom-left, top-left, top-right, bottom-right. The uvs are paired with the corners
        // by index, so both arrays must keep the same order.
        const Vector2 corners[4] = {{aX, aY}, {aX, aY + aHeight}, {aX + aWidth, aY + aHeight}, {aX + aWidth, aY}};
        Vector2 uvs[4];
        UiQuadUvs(aUv, uvs);
        _list.AddQuad(aTexture, corners, uvs, aColor);
    }

    // The frame is cleared but the list is not: a second call draws the same quads again, and a
    // test that wants new ones must clear the list itself.
    PixelImage Render() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(kBackground.r / 255.0f, kBackground.g / 255.0f, kBackground.b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        _renderer->Draw(_list, kSize);
        return Screenshot::ReadFramebuffer(kSize);
    }

    // The pixel at (aX, aY) counted from the bottom-left, as the draw list counts.
    static Color32 At(const PixelImage& aImage, int aX, int aY) { return aImage.At(aX, kSize.height - 1 - aY); }

    // Only a pointer is passed on, so aPixels must hold aWidth * aHeight entries. The page gets a
    // single mipmap level.
    UiTextureId Upload(int aWidth, int aHeight, const std::vector<Color32>& aPixels,
                       UiTextureKind aKind = UiTextureKind::Image, float aDistanceRange = 0.0f) {
        return _renderer->CreateTexture({aWidth, aHeight, aPixels.data(), aKind, 1, aDistanceRange});
    }

    std::unique_ptr<UiRenderer> _renderer;
    UiDrawList _list;
};

TEST_F(UiRendererTest, QuadsCoverTheirPixelsFromTheBottomLeftInOrderWithAlphaBlending) {
    Add(0, 10, 20, 20, 30, {255, 0, 0, 255});     // red, x 10..30, y 20..50
    // An alpha of 128 is a weight of 0.502, so over red the result is 255 * 0.498 = 127 red and
    // 128 green.
    Add(0, 20, 40, 20, 20, {0, 255, 0, 128});     // half-transparent green over part of it
    Add(0, 60, 20, 10, 10, {255, 255, 255, 255}); // white elsewhere
    Add(0, 62, 22, 4, 4, {0, 0, 0, 255});         // later quads lie on top
    PixelImage image = Render();
    EXPECT_TRUE(Near(At(image, 15, 25), {255, 0, 0, 255})) << "red only";
    EXPECT_TRUE(Near(At(image, 25, 45), {127, 128, 0, 255})) << "green over red";
    EXPECT_TRUE(Near(At(image, 35, 45), {0, 128, 127, 255})) << "green over the background";
    EXPECT_TRUE(Near(At(image, 15, 15), kBackground)) << "below the red quad";
    EXPECT_TRUE(Near(At(image, 5, 25), kBackground)) << "left of it";
    EXPECT_TRUE(Near(At(image, 68, 28), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(At(image, 63, 23), {0, 0, 0, 255}));
    // Together with the next check this pins the left edge to the pixel: a quad starting at x 10
    // covers pixel 10 and not pixel 9.
    EXPECT_TRUE(Near(At(image, 10, 20), {255, 0, 0, 255})) << "first pixel inside the red quad";
    EXPECT_TRUE(Near(At(image, 9, 20), kBackground)) << "last pixel left of it";
}

TEST_F(UiRendererTest, TexturesShowTheirTopRowsAtTheQuadsTop) {
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, black{0, 0, 0, 255}, white{255, 255, 255, 255};
    // 4 by 4, rows top-down: red | green over black | white, 2 by 2 each.
    std::vector<Color32> pixels;
    // Pixels are handed over top row first, so y < 2 is the upper half.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) pixels.push_back(y < 2 ? (x < 2 ? red : green) : (x < 2 ? black : white));
    UiTextureId texture = Upload(4, 4, pixels);
    ASSERT_NE(texture, 0);
    // Each texel becomes 10 pixels wide. The points read below lie far from the borders between
    // colours, where filtering could mix them.
    Add(texture, 8, 8, 40, 40, white);
    Add(texture, 50, 8, 40, 40, {255, 255, 0, 255});  // tinted yellow
    PixelImage image = Render();
    EXPECT_TRUE(Near(At(image, 13, 43), red)) << "top-left";
    EXPECT_TRUE(Near(At(image, 43, 43), green)) << "top-right";
    EXPECT_TRUE(Near(At(image, 13, 13), black)) << "bottom-left";
    EXPECT_TRUE(Near(At(image, 43, 13), white)) << "bottom-right";
    // The tint multiplies each channel. Red has no blue to lose and stays as it is, while white
    // becomes yellow.
    EXPECT_TRUE(Near(At(image, 55, 43), red)) << "red tinted yellow";
    EXPECT_TRUE(Near(At(image, 85, 13), {255, 255, 0, 255})) << "white tinted yellow";
}

TEST_F(UiRendererTest, PagesInStraightAlphaBlendWithoutDarkFringes) {
    // Clear pixels whatever their colour add nothing; half-covered white is half white.
    UiTextureId clear = Upload(2, 2, std::vector<Color32>(4, Color32{255, 0, 0, 0}));
    UiTextureId half = Upload(2, 2, std::vector<Color32>(4, Color32{255, 255, 255, 128}));
    Add(clear, 0, 0, 40, 40, {255, 255, 255, 255});
    Add(half, 50, 0, 40, 40, {255, 255, 255, 255});
    PixelImage image = Render();
    // Red would show here if the colour were added without regard to its zero alpha.
    EXPECT_TRUE(Near(At(image, 20, 20), kBackground));
    // White adds 255 * 0.502 = 128 to each channel and the background keeps 127 of its blue, hence
    // 255 in blue.
    EXPECT_TRUE(Near(At(image, 70, 20), {128, 128, 255, 255}));
}

TEST_F(UiRendererTest, DistanceFieldEdgesStayOnePixelWideAtEverySize) {
    // 32 texels across: the edge in the middle, 16 alpha levels a texel (so 255 / 16 texels a unit).
    std::vector<Color32> pixels;
    // Texel 15 gets alpha 120 and texel 16 gets 136, so the middle value 128 falls exactly between
    // them, at the centre of the strip. Further out the ramp is clamped, from texel 7 down to 0
    // and from texel 24 up to 255.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 32; ++x)
            pixels.push_back({255, 255, 255, static_cast<std::uint8_t>(std::clamp(128 + (x - 16) * 16 + 8, 0, 255))});
    // The last argument is the number of texels over which alpha runs from 0 to 255, about 15.9
    // here.
    UiTextureId field = Upload(32, 4, pixels, UiTextureKind::DistanceField, 255.0f / 16.0f);
    ASSERT_NE(field, 0);
    const float widths[] = {96.0f, 64.0f, 16.0f};  // 3, 2 and half a pixel per texel
    for (float width : widths) {
        // Otherwise the quads of earlier widths would still be drawn underneath.
        _list.Clear();
        Add(field, 0, 10, width, 20, {255, 255, 255, 255}, Rect(0, 0, 1, 1));
        PixelImage image = Render();
        int partial = 0;
        for (int x = 0; x < static_cast<int>(width); ++x) {
            Color32 pixel = At(image, x, 20);
            // Judged at the pixel's centre; the filled side is the right half, where alpha is
            // above the middle.
            bool inside = x + 0.5f > width / 2.0f;
            // Pixels that are neither nearly background nor nearly white belong to the edge and
            // are only counted; the others must lie on the correct side.
            if (pixel.r > 3 && pixel.r < 252) ++partial;
            else EXPECT_EQ(pixel.r > 128, inside) << "width " << width << ", x " << x;
        }
        // Using the alpha ramp directly as coverage would give about 16 * 3 = 48 partial pixels at
        // width 96.
        EXPECT_LE(partial, 2) << "width " << width;
        EXPECT_TRUE(Near(At(image, static_cast<int>(width) - 2, 20), {255, 255, 255, 255})) << width;
        EXPECT_TRUE(Near(At(image, 1, 20), kBackground)) << width;
    }
}

TEST_F(UiRendererTest, APageDrawnSmallSamplesItsMipmapLevels) {
    // 16 by 16, black with one white texel in the corner of every 4 by 4 block. Drawn 4 pixels
    // wide, each pixel covers a block: its third level holds the block's mean (255 / 16), where
    // the full-size page sampled at the pixel's centre would give black.
    const Color32 black{0, 0, 0, 255}, white{255, 255, 255, 255};
    std::vector<Color32> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) pixels.push_back(x % 4 == 0 && y % 4 == 0 ? white : black);
    // The three levels are 16, 8 and 4 texels across, so the last matches the four drawn pixels
    // one to one.
    UiTextureId texture = _renderer->CreateTexture({16, 16, pixels.data(), UiTextureKind::Image, 3, 0.0f});
    ASSERT_NE(texture, 0);
    Add(texture, 8, 8, 4, 4, white);
    PixelImage image = Render();
    for (int y = 8; y < 12; ++y)
        for (int x = 8; x < 12; ++x) EXPECT_TRUE(Near(At(image, x, y), {16, 16, 16, 255}, 3)) << x << ", " << y;
}

TEST_F(UiRendererTest, AnUnknownTextureDrawsWhiteAndIsReportedOnce) {
    LogCapture log;
    // No texture has been created in this test, so the id 42 is unknown to the renderer.
    Add(42, 0, 0, 20, 20, {255, 255, 255, 255});
    PixelImage image = Render();
    EXPECT_TRUE(Near(At(image, 10, 10), {255, 255, 255, 255}));
    // The list still holds the quad, so the unknown id is met a second time and must not add
    // another error.
    Render();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("42"), std::string::npos);
}

TEST_F(UiRendererTest, APageThatCannotBeUploadedGivesNoTexture) {
    LogCapture log;
    std::vector<Color32> pixels(4);
    // The three refusals are a width of zero, absent pixels, and a distance field without a range.
    // Each must log one error.
    EXPECT_EQ(_renderer->CreateTexture({0, 2, pixels.data(), UiTextureKind::Image, 1, 0.0f}), 0);
    EXPECT_EQ(_renderer->CreateTexture({2, 2, nullptr, UiTextureKind::Image, 1, 0.0f}), 0);
    EXPECT_EQ(_renderer->CreateTexture({2, 2, pixels.data(), UiTextureKind::DistanceField, 1, 0.0f}), 0);
    EXPECT_EQ(log.Errors().size(), 3u);
    // The same page is accepted as a plain image, which needs no range. Getting id 1 shows that
    // the refused pages used up no ids.
    EXPECT_EQ(_renderer->CreateTexture({2, 2, pixels.data(), UiTextureKind::Image, 1, 0.0f}), 1);
}

TEST_F(UiRendererTest, AnEmptyListLeavesTheFrameAsItWas) {
    // Nothing was added to the list, so Draw runs without a single quad and the clear colour must
    // remain.
    PixelImage image = Render();
    EXPECT_TRUE(Near(At(image, 48, 64), kBackground));
}

} // namespace
} // namespace Engine
