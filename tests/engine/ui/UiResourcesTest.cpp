/*
 * Checks that the UI atlas and fonts load once and that their pages are handed to an upload
 * callback until it returns a nonzero id. Load returns its errors, and an atlas that failed stays
 * null until a later Load brings it in, without holding back the fonts.
 */
#include "engine/ui/UiResources.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/render/LogCapture.h"

namespace Engine {
namespace {

constexpr const char* kGameAtlas = VELQOR_SOURCE_DIR "/assets/resources/UI/Atlas.json";

TEST(UiResourcesTest, LoadsTheAtlasAndTheFontsOnceAndHandsEachPageOverForUploadOnce) {
    UiResources resources;
    EXPECT_TRUE(resources.Load(kGameAtlas).empty());
    const SpriteAtlas* atlas = resources.Atlas();
    const Font* font = resources.DefaultFont();
    const Font* bold = resources.BoldFont();
    ASSERT_NE(atlas, nullptr);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(bold, font);
    EXPECT_EQ(resources.FontOf(FontFace::Regular), font);
    EXPECT_EQ(resources.FontOf(FontFace::Bold), bold);
    EXPECT_TRUE(resources.Load("/nowhere/Atlas.json").empty()) << "already loaded: nothing is read again";
    EXPECT_EQ(resources.Atlas(), atlas);
    EXPECT_EQ(resources.DefaultFont(), font);

    std::vector<UiTextureKind> offered;
    // Ids start at 0, the value that stands for no texture, so the first page offered counts as
    // failed.
    UiTextureId next = 0;
    auto upload = [&](const UiTexturePage& aPage) {
        offered.push_back(aPage.kind);
        // The first page fails, as a full GPU would make it; it is offered again.
        return next++;
    };
    resources.UploadTextures(upload);
    // The pages come as atlas, regular font, bold font, and take the ids 0, 1 and 2 in that order.
    EXPECT_EQ(offered, (std::vector{UiTextureKind::Image, UiTextureKind::DistanceField, UiTextureKind::DistanceField}));
    EXPECT_EQ(atlas->Texture(), 0);
    EXPECT_EQ(font->Texture(), 1);
    EXPECT_EQ(bold->Texture(), 2);
    resources.UploadTextures(upload);
    EXPECT_EQ(offered.size(), 4u) << "only the atlas again";
    EXPECT_EQ(atlas->Texture(), 3);
    resources.UploadTextures(upload);
    EXPECT_EQ(offered.size(), 4u);
}

TEST(UiResourcesTest, ABrokenAtlasIsReportedAndTriedAgainOnTheNextLoad) {
    UiResources resources;
    LogCapture log;
    std::vector<std::string> errors = resources.Load("/nowhere/Atlas.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/nowhere/Atlas.json"), std::string::npos);
    // The failure is returned and logged with the same text, so a caller that ignores the result
    // still leaves a trace.
    EXPECT_EQ(log.Errors(), errors);
    EXPECT_EQ(resources.Atlas(), nullptr);
    EXPECT_NE(resources.DefaultFont(), nullptr) << "the font does not depend on the atlas";
    EXPECT_TRUE(resources.Load(kGameAtlas).empty());
    EXPECT_NE(resources.Atlas(), nullptr);
}

} // namespace
} // namespace Engine
