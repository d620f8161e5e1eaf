/*
 * Checks the rectangle GetRect builds from a texture page: the position is passed through
 * unscaled, and only the size is multiplied by the scale.
 */
#include <gtest/gtest.h>

#include "framework/utils/TextureExtension.h"

using Zelkit::Extensions::TextureExtension;

TEST(TextureExtension, RectIsPlacedAndScaledFromTheTextureSize) {
    Engine::UiTexturePage page;
    page.width = 256;
    page.height = 128;
    struct Case {
        float x, y, scale;
        Engine::Rect expected;
    };
    // With scale 0.5 the 256 x 128 page gives 128 x 64, still at (10, -5).
    for (Case c : {Case{0, 0, 1, {0, 0, 256, 128}}, Case{10, -5, 0.5f, {10, -5, 128, 64}}, Case{1, 2, 0, {1, 2, 0, 0}}}) {
        Engine::Rect r = TextureExtension::GetRect(page, c.x, c.y, c.scale);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
    Engine::Rect whole = TextureExtension::GetRect(page);
    EXPECT_EQ(whole.width, 256.0f);
}
