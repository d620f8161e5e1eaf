/*
 * Builds sprite atlases from JSON descriptions and checks the drawn pixels, the packing and the
 * error texts. Most tests pass a fragment of JSON to the fixture, which wraps it into a whole
 * description, writes it to a folder of the test's own and hands the path to the builder. A build
 * gives either an atlas or null with a list of errors, so tests of good input print the first
 * error when the atlas is missing. Pixels are read relative to a sprite's frame, so the probes do
 * not depend on where the packer put it.
 */
#include "engine/ui/SpriteAtlas.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Engine {
namespace {

// A description file in a folder of this test's own, removed afterwards.
class SpriteAtlasTest : public testing::Test {
protected:
    // The test's name and the process id make the folder unique, so tests running side by side in
    // separate processes do not overwrite each other's description.
    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        _folder = std::filesystem::temp_directory_path() /
                  ("sprite_atlas_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        std::filesystem::create_directories(_folder);
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    // Each call replaces the same Atlas.json. The temporary stream closes at the end of its
    // statement, so the text is complete on disk when the path is returned.
    std::string Write(const std::string& aText) {
        std::string path = (_folder / "Atlas.json").string();
        std::ofstream(path) << aText;
        return path;
    }

    // Puts aHead in front of the "sprites" field, so it must bring its own trailing comma: the
    // head "padding": 6, gives {"padding": 6, "sprites": [...]}. Several sprites in aSprites need
    // commas between them.
    std::unique_ptr<SpriteAtlas> BuildSprites(const std::string& aSprites, std::vector<std::string>& aErrors,
                                              const std::string& aHead = "") {
        return SpriteAtlas::Build(Write("{" + aHead + "\"sprites\": [" + aSprites + "]}"), aErrors);
    }

    // Coordinates count from the frame's top left pixel. They may be negative or exceed the
    // sprite's size to look into the padding around it, but must stay on the page, as nothing
    // checks them.
    static Color32 PixelOf(const SpriteAtlas& aAtlas, const SpriteFrame& aFrame, int aX, int aY) {
        int x = static_cast<int>(aFrame.pixels.x) + aX;
        int y = static_cast<int>(aFrame.pixels.y) + aY;
        return aAtlas.Pixels()[static_cast<std::size_t>(y) * aAtlas.Width() + x];
    }

    std::filesystem::path _folder;
};

TEST_F(SpriteAtlasTest, TheGamesAtlasHasEverySpriteOnOnePageApartAndWithMatchingUvs) {
    std::vector<std::string> errors;
    auto atlas = SpriteAtlas::Build(VELQOR_SOURCE_DIR "/assets/resources/UI/Atlas.json", errors);
    ASSERT_NE(atlas, nullptr) << (errors.empty() ? "" : errors.front());
    for (const char* name : {"White", "Panel", "Button", "BarBackground", "BarFill", "Circle", "Dot", "Glow", "Ring",
                             "StickBase", "StickKnob", "Coin", "Star", "Hand"})
        EXPECT_NE(atlas->Find(name), nullptr) << name;
    EXPECT_EQ(atlas->Find("Nothing"), nullptr);
    // One operand is widened first, so the product is computed in size_t and not in int.
    EXPECT_EQ(atlas->Pixels().size(), static_cast<std::size_t>(atlas->Width()) * atlas->Height());

    std::vector<const SpriteFrame*> frames;
    // The frames belong to the atlas, so these pointers hold as long as it lives.
    for (const std::string& name : atlas->Names()) frames.push_back(atlas->Find(name));
    for (const SpriteFrame* frame : frames) {
        const Rect& p = frame->pixels;
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.XMax() <= atlas->Width() && p.YMax() <= atlas->Height()) << frame->name;
        // Texture coordinates are the pixel rect divided by the page size, so multiplying back
        // must give the pixel edges.
        EXPECT_FLOAT_EQ(frame->uv.x * atlas->Width(), p.x) << frame->name;
        EXPECT_FLOAT_EQ(frame->uv.YMax() * atlas->Height(), p.YMax()) << frame->name;
        // Apart by the padding (8 pixels in the game's atlas) on every side.
        Rect grown(p.x - 8, p.y - 8, p.width + 16, p.height + 16);
        // Only one rect of each pair is grown, so sprites have to be 8 pixels apart, not 16.
        // Comparing pointers skips the frame itself, which would overlap its own grown rect.
        for (const SpriteFrame* other : frames)
            EXPECT_TRUE(other == frame || !grown.Overlaps(other->pixels)) << frame->name << " and " << other->name;
    }
    EXPECT_EQ(atlas->Find("Panel")->border, Vector4(34, 34, 34, 34));
    UiTexturePage page = atlas->Page();
    EXPECT_EQ(page.kind, UiTextureKind::Image);
    EXPECT_EQ(page.mipLevels, 4) << "the 8-pixel padding keeps levels of 1, 2, 4 and 8 pixels apart";
}

TEST_F(SpriteAtlasTest, ACircleIsOpaqueInsideClearOutsideAndSmoothAtItsEdge) {
    std::vector<std::string> errors;
    auto atlas = BuildSprites(R"({"name": "Disc", "shape": "circle", "size": [64, 64], "color": "#ff8000"})", errors);
    ASSERT_NE(atlas, nullptr) << (errors.empty() ? "" : errors.front());
    const SpriteFrame& disc = *atlas->Find("Disc");
    // Each pair of hex digits is one channel: ff, 80 and 00 give 255, 128 and 0, and alpha is full
    // when the colour names none.
    EXPECT_EQ(PixelOf(*atlas, disc, 32, 32), (Color32{255, 128, 0, 255})) << "centre";
    // The centre of pixel (31, 2) is about 29.5 from the middle of the disc, well within its
    // radius of 32. The centre of (8, 8), probed below, is about 33.2 away and so just outside.
    EXPECT_EQ(PixelOf(*atlas, disc, 31, 2).a, 255) << "just inside the top";
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}, {8, 8}})
        EXPECT_EQ(PixelOf(*atlas, disc, x, y).a, 0) << "corner region " << x << "," << y;
    // Along a row off the centre the coverage falls from opaque to clear through partial values.
    int partial = 0;
    int previous = 255;
    // Row 40 has its centre 8.5 pixels below the middle, so the disc ends about 30.9 pixels to the
    // right, near x = 62.9. The walk therefore crosses the edge just before the box ends.
    for (int i = 32; i < 64; ++i) {
        int alpha = PixelOf(*atlas, disc, i, 40).a;
        EXPECT_LE(alpha, previous) << "at " << i;
        if (alpha > 0 && alpha < 255) ++partial;
        previous = alpha;
    }
    EXPECT_GE(partial, 1);
    EXPECT_LE(partial, 3) << "the edge is about a pixel wide";
}

TEST_F(SpriteAtlasTest, ShapesCoverWhatTheyDescribe) {
    std::vector<std::string> errors;
    auto atlas = BuildSprites(R"(
        {"name": "Square", "shape": "square", "size": [8, 8], "color": [0, 0, 1]},
        {"name": "Ring", "shape": "ring", "size": [64, 64], "thickness": 8, "innerAlpha": 0.5},
        {"name": "Panel", "shape": "roundedRect", "size": [64, 32], "radius": 12},
        {"name": "Frame", "shape": "roundedRect", "size": [64, 32], "radius": 12, "thickness": 4},
        {"name": "Star", "shape": "star", "size": [64, 64], "points": 5, "innerRatio": 0.4},
        {"name": "Glow", "shape": "circle", "size": [64, 64], "softness": 1},
        {"name": "Coin", "shape": "coin", "size": [64, 64], "color": "#ffcc00", "rimColor": "#aa7700", "markColor": "#ffffff"},
        {"name": "Hand", "shape": "hand", "size": [64, 64], "outline": 2}
    )", errors);
    ASSERT_NE(atlas, nullptr) << (errors.empty() ? "" : errors.front());
    // Find gives null for an unknown name and is dereferenced here, so each probe must name a
    // sprite from the description above.
    auto alpha = [&](const char* aName, int aX, int aY) { return PixelOf(*atlas, *atlas->Find(aName), aX, aY).a; };
    // One pixel and the range its alpha may take. Equal bounds ask for an exact value; a wider
    // range leaves room for rounding or a soft falloff.
    struct Probe {
        const char* sprite;
        int x, y;
        int minAlpha, maxAlpha;
        const char* where;
    };
    // The points follow from the sizes above. The ring covers radii 24 to 32, and (32, 4) lies at
    // about 27.5; its centre has half alpha, about 128. The panel's corner circle is centred on
    // (12, 12), and pixel (1, 1) is about 14.8 away, beyond the radius of 12.
    const Probe probes[] = {
        {"Square", 0, 0, 255, 255, "square corner"},
        {"Ring", 32, 32, 126, 130, "ring centre, half the ring's alpha"},
        {"Ring", 32, 4, 255, 255, "in the ring"},
        {"Ring", 2, 2, 0, 0, "outside the ring"},
        {"Panel", 32, 16, 255, 255, "panel middle"},
        {"Panel", 32, 2, 255, 255, "panel top edge"},
        {"Panel", 1, 1, 0, 0, "rounded-off corner"},
        {"Frame", 32, 3, 255, 255, "frame outline"},
        {"Frame", 32, 16, 0, 0, "inside the frame"},
        {"Star", 32, 4, 255, 255, "the top tip"},
        {"Star", 32, 32, 255, 255, "star centre"},
        {"Star", 8, 4, 0, 0, "between the tips"},
        {"Glow", 32, 32, 250, 255, "glow centre"},
        {"Glow", 32, 16, 60, 200, "glow halfway out"},
        {"Glow", 32, 1, 0, 5, "glow edge"},
        {"Coin", 32, 32, 255, 255, "coin mark"},
        {"Coin", 2, 2, 0, 0, "outside the coin"},
        {"Hand", 28, 6, 255, 255, "the index finger's tip"},
        {"Hand", 2, 2, 0, 0, "beside the hand"},
    };
    for (const Probe& p : probes) {
        int a = alpha(p.sprite, p.x, p.y);
        EXPECT_TRUE(a >= p.minAlpha && a <= p.maxAlpha) << p.where << ": alpha " << a;
    }
    // Colours given as an array are fractions, so 1 becomes 255.
    EXPECT_EQ(PixelOf(*atlas, *atlas->Find("Square"), 3, 3), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(PixelOf(*atlas, *atlas->Find("Coin"), 32, 32), (Color32{255, 255, 255, 255})) << "the mark's colour";
    // Row 14 is above the mark and inside the rim, so the plain face colour shows there.
    EXPECT_EQ(PixelOf(*atlas, *atlas->Find("Coin"), 32, 14), (Color32{255, 204, 0, 255})) << "the face's colour";
}

TEST_F(SpriteAtlasTest, ASpriteFilledToItsEdgeIsExtrudedIntoItsPadding) {
    std::vector<std::string> errors;
    // No padding is given, so the default applies. The probes below expect it to be 8 pixels, half
    // of which is filled with the sprite's edge colour.
    auto atlas = BuildSprites(R"({"name": "Square", "shape": "square", "size": [8, 8], "color": [0, 1, 0]})", errors);
    ASSERT_NE(atlas, nullptr);
    const SpriteFrame& square = *atlas->Find("Square");
    EXPECT_EQ(PixelOf(*atlas, square, -1, 3), (Color32{0, 255, 0, 255})) << "left";
    // The square ends at column 7, so the extruded pixels are columns 8 to 11. Offset 8 + 3 is the
    // last of them and 8 + 4 the first clear one.
    EXPECT_EQ(PixelOf(*atlas, square, 8 + 3, 8 + 3), (Color32{0, 255, 0, 255})) << "bottom-right, half the padding out";
    EXPECT_EQ(PixelOf(*atlas, square, 8 + 4, 3).a, 0) << "past half the padding";
}

TEST_F(SpriteAtlasTest, AWrongDescriptionIsRefusedNamingTheFileTheSpriteAndTheField) {
    struct Case {
        const char* sprites;
        const char* head;
        std::vector<std::string> expected;  // parts of the one error
    };
    // Each entry holds one fault and lists parts the message must contain. Some limits depend on
    // the sprite: the radius may be at most half the shorter side, 5 for 20 x 10, and borders of 4
    // and 5 do not fit a width of 8. Known fields depend on the shape, so a circle refuses
    // "radius". A sprite without a name is called by its index, and of two equal names the later
    // one is at fault.
    const Case cases[] = {
        {R"({"name": "A", "shape": "hexagon", "size": [8, 8]})", "", {"sprite 'A'", "shape", "roundedRect"}},
        {R"({"name": "A", "shape": "circle"})", "", {"sprite 'A'", "size"}},
        {R"({"name": "A", "shape": "circle", "size": [8.5, 8]})", "", {"sprite 'A'", "size", "whole pixels"}},
        {R"({"name": "A", "shape": "circle", "size": [0, 8]})", "", {"sprite 'A'", "size", "got [0, 8]"}},
        {R"({"name": "A", "shape": "circle", "size": [2000, 8]})", "", {"sprite 'A'", "size", "1008"}},
        {R"({"name": "A", "shape": "roundedRect", "size": [20, 10]})", "", {"sprite 'A'", "radius", "missing"}},
        {R"({"name": "A", "shape": "roundedRect", "size": [20, 10], "radius": 6})", "", {"sprite 'A'", "radius", "0 to 5"}},
        {R"({"name": "A", "shape": "ring", "size": [20, 20]})", "", {"sprite 'A'", "thickness"}},
        {R"({"name": "A", "shape": "circle", "size": [8, 8], "radius": 2})", "", {"sprite 'A'", "radius", "unknown field"}},
        {R"({"name": "A", "shape": "circle", "size": [8, 8], "color": "#12345"})", "", {"sprite 'A'", "color"}},
        {R"({"name": "A", "shape": "circle", "size": [8, 8], "color": [1, 2, 0]})", "", {"sprite 'A'", "color"}},
        {R"({"name": "A", "shape": "square", "size": [8, 8], "border": [4, 0, 5, 0]})", "", {"sprite 'A'", "border", "width 8"}},
        {R"({"name": "A", "shape": "star", "size": [8, 8], "points": 2})", "", {"sprite 'A'", "points", "3 to 32"}},
        // Numbers beyond a float's range (JSON has no NaN or infinity) are refused, not cast.
        {R"({"name": "A", "shape": "circle", "size": [8, 8], "softness": 1e300})", "", {"sprite 'A'", "softness"}},
        {R"({"name": "A", "shape": "circle", "size": [8, 8], "color": [1e300, 0, 0]})", "", {"sprite 'A'", "color"}},
        {R"({"name": "A", "shape": "square", "size": [8, 8], "border": [1e300, 0, 0, 0]})", "", {"sprite 'A'", "border"}},
        {R"({"shape": "circle", "size": [8, 8]})", "", {"sprite #0", "name"}},
        {R"({"name": "A", "shape": "circle", "size": [8, 8]}, {"name": "A", "shape": "square", "size": [4, 4]})", "",
         {"sprite 'A'", "name", "comes earlier"}},
        {R"({"name": "A", "shape": "circle", "size": [8, 8]})", R"("padding": 6, )", {"padding"}},
        {R"({"name": "A", "shape": "circle", "size": [8, 8]})", R"("pageWidht": 512, )", {"pageWidht", "unknown"}},
        {"", "", {"sprites", "non-empty array"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        auto atlas = BuildSprites(c.sprites, errors, c.head);
        EXPECT_EQ(atlas, nullptr) << c.sprites;
        // Exactly one error: a single fault must not set off further messages about the same
        // description.
        ASSERT_EQ(errors.size(), 1u) << c.sprites << (errors.empty() ? "" : ": " + errors.front());
        EXPECT_NE(errors[0].find((_folder / "Atlas.json").string()), std::string::npos) << errors[0];
        // The parts are searched for one by one, so the wording and order of the message may
        // change as long as it names them.
        for (const std::string& part : c.expected) EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0];
    }
}

TEST_F(SpriteAtlasTest, EveryFaultOfADescriptionIsReportedAtOnce) {
    std::vector<std::string> errors;
    auto atlas = BuildSprites(R"(
        {"name": "Good", "shape": "circle", "size": [8, 8]},
        {"name": "B", "shape": "circle", "size": [8, 8], "softness": 2, "innerAlpha": 1},
        {"name": "C", "shape": "ring", "size": [8, 8], "thickness": 9}
    )", errors);
    // One sprite is valid, but there is no partial atlas: any fault refuses the whole description.
    EXPECT_EQ(atlas, nullptr);
    ASSERT_EQ(errors.size(), 3u);
    // Sprites are reported in the order of the file, but the fields of B are not: innerAlpha comes
    // first although softness is written before it.
    EXPECT_NE(errors[0].find("sprite 'B': innerAlpha"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("sprite 'B': softness"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("sprite 'C': thickness"), std::string::npos) << errors[2];
}

TEST_F(SpriteAtlasTest, AFileThatCannotBeReadOrParsedIsNamed) {
    std::vector<std::string> errors;
    std::string missing = (_folder / "Missing.json").string();
    EXPECT_EQ(SpriteAtlas::Build(missing, errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(missing), std::string::npos);

    // Drops the error of the first build so that the count below belongs to the second alone.
    errors.clear();
    // Written directly, since BuildSprites would close the array and make the text valid JSON.
    EXPECT_EQ(SpriteAtlas::Build(Write("{\"sprites\": [}"), errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not a JSON object"), std::string::npos) << errors[0];
}

TEST_F(SpriteAtlasTest, SpritesThatNeedAPageTallerThanTheLimitAreRefused) {
    std::string sprites;
    // Two sprites of 200 pixels do not fit side by side on a page 256 wide, so each takes a row.
    // Forty rows need at least 8000 pixels, beyond the limit of 4096 even before padding.
    for (int i = 0; i < 40; ++i)
        sprites += (i ? "," : "") + std::string(R"({"name": "S)") + std::to_string(i) +
                   R"(", "shape": "square", "size": [200, 200]})";
    std::vector<std::string> errors;
    EXPECT_EQ(BuildSprites(sprites, errors, R"("pageWidth": 256, )"), nullptr);
    // The page is what fails, so there is one error for it and not one for each sprite.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("4096"), std::string::npos) << errors[0];
}

} // namespace
} // namespace Engine
