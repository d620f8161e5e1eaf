/*
 * Checks how text becomes placed glyphs, how glyphs are baked into a distance field page, and how
 * that bake is cached on disk and read back. Most tests lay text out through one font shared by
 * the whole suite and compare the results with other layouts of the same font, so few expected
 * widths are written as numbers. Tests that need fresh state, such as warnings not yet given or a
 * cache folder, load fonts of their own. The cache tests use the shared font as the reference for
 * what a correct load must show.
 */
#include "engine/ui/Font.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "tests/engine/render/LogCapture.h"

namespace Engine {
namespace {

// The system font, baked once for the whole suite.
class FontTest : public testing::Test {
protected:
    // Load hands over a unique_ptr, and the static raw pointer takes ownership until
    // TearDownTestSuite deletes it. A failed load leaves null here, which SetUp turns into a
    // failure of each test before its body runs.
    static void SetUpTestSuite() { _font = Font::Load(Font::kDefaultPath).release(); }
    static void TearDownTestSuite() {
        delete _font;
        _font = nullptr;
    }
    void SetUp() override { ASSERT_NE(_font, nullptr) << "the system font " << Font::kDefaultPath << " is missing"; }

    // Lays text out with the shared font. A maximum width of 0 means no limit, so by default lines
    // end at newlines alone.
    static TextLayout Lay(std::string_view aText, float aSize = 40.0f, TextAlignment aAlignment = TextAlignment::Left,
                          float aMaxWidth = 0.0f) {
        TextLayout layout;
        _font->Layout(aText, aSize, aAlignment, aMaxWidth, layout);
        return layout;
    }
    static float Width(std::string_view aText, float aSize = 40.0f) { return Lay(aText, aSize).width; }

    static Font* _font;
};

Font* FontTest::_font = nullptr;

TEST_F(FontTest, WidthsFollowTheGlyphsAndScaleWithTheFontSize) {
    EXPECT_EQ(Width(""), 0.0f);
    // The factor of two rules out a font with equal advances: four wide letters must take more
    // than twice the room of four narrow ones.
    EXPECT_GT(Width("MMMM"), Width("iiii") * 2.0f);
    EXPECT_NEAR(Width("Level 12", 80.0f), Width("Level 12", 40.0f) * 2.0f, 0.01f);
    // Spaces advance the pen; a trailing space is not part of the line's width.
    EXPECT_GT(Width("a b"), Width("ab"));
    EXPECT_FLOAT_EQ(Width("ab "), Width("ab"));
    // DejaVu Sans is about 0.55 em wide per lower-case letter on average, with font size = ascent + descent.
    float perLetter = Width("abcdefghijklmnopqrstuvwxyz") / 26.0f;
    // At size 40 the bounds are 14 and 26 units per letter, a wide band around the expected 22, so
    // small differences between font builds still pass.
    EXPECT_GT(perLetter, 40.0f * 0.35f);
    EXPECT_LT(perLetter, 40.0f * 0.65f);
}

TEST_F(FontTest, GlyphsSitOnTheirLineBelowTheOrigin) {
    TextLayout layout = Lay("Hg\nHg");
    // Five characters give four glyphs: the newline starts a line but places nothing.
    ASSERT_EQ(layout.lines.size(), 2u);
    ASSERT_EQ(layout.glyphs.size(), 4u);
    EXPECT_FLOAT_EQ(layout.height, 80.0f);
    // Here y grows upward from the top of the first line, so text lies at negative y. The upper
    // bound below comes to 8 * 40 / 48 + 0.01, about 6.68 units above the origin.
    const Rect& h = layout.glyphs[0].rect;
    const Rect& g = layout.glyphs[1].rect;
    // Cap top inside the first line, below the origin; the descender below the H's bottom.
    EXPECT_LT(h.YMax(), 0.0f + 8.0f * 40.0f / 48.0f + 0.01f) << "only the distance field's margin reaches above";
    EXPECT_GT(h.YMax(), -40.0f);
    EXPECT_LT(g.YMin(), h.YMin());
    EXPECT_GT(g.x, h.x);
    // The second line is the same, one font size lower.
    EXPECT_FLOAT_EQ(layout.glyphs[2].rect.y, h.y - 40.0f);
    EXPECT_FLOAT_EQ(layout.glyphs[2].rect.x, h.x);
    for (const PlacedGlyph& glyph : layout.glyphs) {
        // Texture coordinates are fractions of the page, so a glyph's box must stay within 0 to 1
        // on both axes.
        EXPECT_TRUE(glyph.uv.x >= 0 && glyph.uv.XMax() <= 1 && glyph.uv.y >= 0 && glyph.uv.YMax() <= 1);
        EXPECT_GT(glyph.uv.width, 0.0f);
    }
}

TEST_F(FontTest, LinesBreakAtNewLinesAndWrapAtSpaces) {
    // Reference widths are measured without a limit, so the cases below hold for whatever advances
    // the installed font has.
    const float hello = Width("hello");
    const float world = Width("world");
    const float both = Width("hello world");
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<float> lineWidths;
    };
    // A limit one unit below the full width forces a wrap, and the space at the break counts for
    // neither line. The case with three spaces shows that a whole run is swallowed there. Empty
    // lines are kept: "hello\n" gives two lines, the second of width 0.
    const Case cases[] = {
        {"hello world", 0.0f, {both}},
        {"hello world", both + 1.0f, {both}},
        {"hello world", both - 1.0f, {hello, world}},
        {"hello\nworld", 0.0f, {hello, world}},
        {"hello\n\nworld", 0.0f, {hello, 0.0f, world}},
        {"hello\n", 0.0f, {hello, 0.0f}},
        {"hello   world", std::max(hello, world) + 2.0f, {hello, world}},
    };
    for (const Case& c : cases) {
        TextLayout layout = Lay(c.text, 40.0f, TextAlignment::Left, c.maxWidth);
        ASSERT_EQ(layout.lines.size(), c.lineWidths.size())
            << c.text << " in " << c.maxWidth << ", first line " << layout.lines[0].width << ", second "
            << (layout.lines.size() > 1 ? layout.lines[1].width : -1.0f);
        for (std::size_t i = 0; i < c.lineWidths.size(); ++i)
            EXPECT_NEAR(layout.lines[i].width, c.lineWidths[i], 0.01f) << c.text << ", line " << i;
        // Empty lines count towards the height too: "hello\n\nworld" has three lines and is 120
        // units tall.
        EXPECT_FLOAT_EQ(layout.height, 40.0f * static_cast<float>(c.lineWidths.size()));
    }
    // A wrapped word starts its line at the left, one line down.
    TextLayout wrapped = Lay("hello world", 40.0f, TextAlignment::Left, both - 1.0f);
    TextLayout alone = Lay("world");
    ASSERT_EQ(wrapped.lines[1].glyphCount, alone.glyphs.size());
    // Glyphs of all lines share one array, and firstGlyph is the index where a line starts in it.
    // The wrapped "world" must match the same word laid out alone, moved down by one font size of
    // 40.
    EXPECT_NEAR(wrapped.glyphs[wrapped.lines[1].firstGlyph].rect.x, alone.glyphs[0].rect.x, 0.01f);
    EXPECT_NEAR(wrapped.glyphs[wrapped.lines[1].firstGlyph].rect.y, alone.glyphs[0].rect.y - 40.0f, 0.01f);
}

TEST_F(FontTest, AWordWiderThanTheLineBreaksBetweenItsCharacters) {
    const float maxWidth = Width("abc") + 1.0f;
    TextLayout layout = Lay("abcdefghij", 40.0f, TextAlignment::Left, maxWidth);
    // Three letters fit on the first line, but later lines may hold more or fewer because widths
    // differ, so the test asks for at least three lines and not an exact count.
    ASSERT_GE(layout.lines.size(), 3u);
    std::uint32_t glyphs = 0;
    for (const TextLine& line : layout.lines) {
        EXPECT_LE(line.width, maxWidth);
        EXPECT_GT(line.glyphCount, 0u);
        glyphs += line.glyphCount;
    }
    // Together the lines hold all ten letters, so breaking inside a word neither drops nor repeats
    // one.
    EXPECT_EQ(glyphs, 10u);
    // A line narrower than one character still holds one per line.
    EXPECT_EQ(Lay("WW", 40.0f, TextAlignment::Left, 1.0f).lines.size(), 2u);
}

TEST_F(FontTest, AlignmentPlacesEachLineInTheWidestLineOrTheGivenWidth) {
    const char* text = "ab\nlonger line";
    const float wide = Width("longer line");
    const float narrow = Width("ab");
    // The unlimited left layout is the baseline from which the shifts of the other alignments are
    // measured.
    TextLayout left = Lay(text);
    struct Case {
        TextAlignment alignment;
        float maxWidth;
        float firstLineShift;
        float secondLineShift;
    };
    // Without a limit the widest line sets the box, so only the short line moves. With a limit of
    // 1000 the box is 1000 wide and both lines move: centring shifts each by half the room it
    // leaves, right alignment by all of it.
    const Case cases[] = {
        {TextAlignment::Left, 0.0f, 0.0f, 0.0f},
        {TextAlignment::Center, 0.0f, (wide - narrow) / 2.0f, 0.0f},
        {TextAlignment::Right, 0.0f, wide - narrow, 0.0f},
        {TextAlignment::Center, 1000.0f, (1000.0f - narrow) / 2.0f, (1000.0f - wide) / 2.0f},
        {TextAlignment::Right, 1000.0f, 1000.0f - narrow, 1000.0f - wide},
    };
    for (const Case& c : cases) {
        TextLayout layout = Lay(text, 40.0f, c.alignment, c.maxWidth);
        ASSERT_EQ(layout.glyphs.size(), left.glyphs.size());
        // The reported width is that of the widest line, even when the text is aligned in a box of
        // 1000.
        EXPECT_NEAR(layout.width, wide, 0.01f);
        EXPECT_NEAR(layout.glyphs[0].rect.x - left.glyphs[0].rect.x, c.firstLineShift, 0.01f);
        std::uint32_t second = layout.lines[1].firstGlyph;
        EXPECT_NEAR(layout.glyphs[second].rect.x - left.glyphs[second].rect.x, c.secondLineShift, 0.01f);
    }
}

TEST_F(FontTest, Utf8SymbolsAreDrawnAndWhatTheFontLacksIsSkipped) {
    EXPECT_TRUE(_font->HasGlyph(U'★'));
    EXPECT_TRUE(_font->HasGlyph(U'►'));
    EXPECT_TRUE(_font->HasGlyph(U'é'));
    EXPECT_FALSE(_font->HasGlyph(U'\u4E00')) << "no CJK in DejaVu Sans";
    // Three characters give two glyphs, because the space only moves the pen.
    EXPECT_EQ(Lay("★ ►").glyphs.size(), 2u);
    EXPECT_EQ(Lay("Café").glyphs.size(), 4u);
    struct Case {
        std::string text;
        const char* same;
    };
    // The literals are split before "b" because a hex escape takes every hex digit that follows,
    // and b is one: "\x80b" would be read as a single escape. In each case the odd bytes must add
    // neither a glyph nor any width.
    const Case cases[] = {
        {"a\xE4\xB8\x80" "b", "ab"},         // a glyph the font lacks
        {"a\xFF\xC3" "b", "ab"},             // bytes that are no UTF-8
        {"a\xE2\x98", "a"},                  // a sequence cut short at the end
        {"a\xC0\xAF" "b", "ab"},             // an overlong form
        {"a\xED\xA0\x80" "b", "ab"},         // a surrogate
        {"a\tb\r", "ab"},                    // control characters
    };
    for (const Case& c : cases) {
        TextLayout layout = Lay(c.text);
        TextLayout expected = Lay(c.same);
        ASSERT_EQ(layout.glyphs.size(), expected.glyphs.size()) << c.same;
        EXPECT_NEAR(layout.width, expected.width, 0.01f) << c.same;
    }
}

TEST_F(FontTest, EachCharacterWithoutAGlyphIsReportedOnce) {
    std::unique_ptr<Font> font = Font::Load(Font::kDefaultPath);  // its own: nothing reported yet
    ASSERT_NE(font, nullptr);
    std::vector<std::string> warnings;
    // The sink writes into the local vector by reference and copies each text. It has to be
    // removed before the assertions below, since a failing ASSERT leaves the function and would
    // keep a sink that points at a dead vector.
    int sink = Log::AddSink([&](const LogEntry& aEntry) {
        if (aEntry.severity == LogSeverity::Warning) warnings.emplace_back(aEntry.text);
    });
    TextLayout layout;
    // U+4E00 is met six times over the three passes, yet must be reported once, so the font has to
    // remember what it reported between calls.
    for (int frame = 0; frame < 3; ++frame) font->Layout("a\u4E00b\u4E00 \u4E8C \xFF", 40.0f, TextAlignment::Left, 0.0f, layout);
    Log::RemoveSink(sink);
    ASSERT_EQ(warnings.size(), 2u) << "one per character, not per use or per frame; malformed bytes are no character";
    EXPECT_NE(warnings[0].find("U+4E00"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("\u4E00"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("U+4E8C"), std::string::npos) << warnings[1];
    // Two glyphs, a and b, remain after three passes into the same layout: each call replaces its
    // contents and does not append.
    EXPECT_EQ(layout.glyphs.size(), 2u);
}

TEST_F(FontTest, ThePageHoldsADistanceFieldOfTheGlyphs) {
    UiTexturePage page = _font->Page();
    EXPECT_EQ(page.kind, UiTextureKind::DistanceField);
    EXPECT_GT(page.distanceRange, 0.0f);
    EXPECT_EQ(page.width, _font->PageWidth());
    // Pixels are stored row after row without gaps, which the index y * width + x below relies on.
    ASSERT_EQ(_font->Pixels().size(), static_cast<std::size_t>(page.width) * page.height);
    // The middle of an 'l' stem is inside (above the edge value), the corner of its box outside.
    TextLayout layout = Lay("l");
    ASSERT_EQ(layout.glyphs.size(), 1u);
    const Rect& uv = layout.glyphs[0].uv;
    // Turns a texture coordinate into a pixel by scaling and truncating. Row 0 is at v = 0.
    auto alphaAt = [&](float aU, float aV) {
        int x = static_cast<int>(aU * page.width);
        int y = static_cast<int>(aV * page.height);
        return _font->Pixels()[static_cast<std::size_t>(y) * page.width + x].a;
    };
    EXPECT_GT(alphaAt(uv.x + uv.width * 0.5f, uv.y + uv.height * 0.5f), 140);
    // One pixel in from the corner of the box, since 1 / width and 1 / height are the size of a
    // pixel in texture coordinates.
    EXPECT_LT(alphaAt(uv.x + 1.0f / page.width, uv.y + 1.0f / page.height), 20);
    EXPECT_EQ(_font->Pixels()[0], (Color32{255, 255, 255, 0}));
}

TEST_F(FontTest, AMissingOrBrokenFontGivesNullAndAnErrorNamingThePath) {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("font_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string missing = (folder / "Missing.ttf").string();
    std::string broken = (folder / "Broken.ttf").string();
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the font is loaded.
    std::ofstream(broken) << "this is not a font, though it is long enough to look at";
    for (const std::string& path : {missing, broken}) {
        // A new capture for each path keeps the count at one error per load.
        LogCapture log;
        EXPECT_EQ(Font::Load(path), nullptr) << path;
        ASSERT_EQ(log.Errors().size(), 1u) << path;
        EXPECT_NE(log.Errors()[0].find(path), std::string::npos) << log.Errors()[0];
    }
    std::filesystem::remove_all(folder);
}

// The glyph table and page a font shows to its users, for comparing two loads.
void ExpectSameBake(const Font& aExpected, const Font& aActual) {
    ASSERT_EQ(aActual.PageHeight(), aExpected.PageHeight());
    EXPECT_TRUE(aActual.Pixels() == aExpected.Pixels());
    const std::string_view text = "Level 12 \xE2\x98\x85 Avoid the jumps, WAVE";
    TextLayout expected, actual;
    // Centring in a width of 300 makes the rects depend on line breaks and line widths as well as
    // on single glyphs, so a wrong advance shows up in the comparison.
    aExpected.Layout(text, 40.0f, TextAlignment::Center, 300.0f, expected);
    aActual.Layout(text, 40.0f, TextAlignment::Center, 300.0f, actual);
    ASSERT_EQ(actual.glyphs.size(), expected.glyphs.size());
    for (std::size_t i = 0; i < expected.glyphs.size(); ++i) {
        // Rects are compared exactly, without a tolerance, so a font read from its cache must give
        // back the very same floats.
        EXPECT_EQ(actual.glyphs[i].rect, expected.glyphs[i].rect) << i;
        EXPECT_EQ(actual.glyphs[i].uv, expected.glyphs[i].uv) << i;
    }
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(aActual.HasGlyph(U'\u2605'), aExpected.HasGlyph(U'\u2605'));
}

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// string.
std::string ReadAll(const std::filesystem::path& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(FontTest, TheBakeIsCachedAndReadBackAsBaked) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("font_cache_" + std::to_string(getpid()));
    // Clears what an earlier run with the same process id may have left, so the first load finds
    // no cache. The folder is not created again here: the load has to do that itself.
    std::filesystem::remove_all(folder);
    std::unique_ptr<Font> baked = Font::Load(Font::kDefaultPath, folder);
    ASSERT_NE(baked, nullptr);
    const std::filesystem::path cache = Font::CachePath(folder, Font::kDefaultPath);
    ASSERT_TRUE(std::filesystem::exists(cache));
    const std::string goodCache = ReadAll(cache);
    ExpectSameBake(*_font, *baked);

    std::unique_ptr<Font> fromCache = Font::Load(Font::kDefaultPath, folder);
    ASSERT_NE(fromCache, nullptr);
    ExpectSameBake(*_font, *fromCache);
    // Loading from an existing, valid cache must leave its bytes as they were.
    EXPECT_EQ(ReadAll(cache), goodCache);
    std::filesystem::remove_all(folder);
}

TEST_F(FontTest, ADamagedOrStaleCacheIsBakedAgainAndReplaced) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("font_stale_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    // The font itself is dropped at once; this load is for the cache file it writes.
    ASSERT_NE(Font::Load(Font::kDefaultPath, folder), nullptr);
    const std::filesystem::path cache = Font::CachePath(folder, Font::kDefaultPath);
    const std::string goodCache = ReadAll(cache);
    // Guards the fixed offsets used below, byte 9 and the first 5 bytes.
    ASSERT_GT(goodCache.size(), 100u);

    std::string flipped = goodCache;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5A);
    std::string flippedKey = goodCache;
    flippedKey[9] = static_cast<char>(flippedKey[9] ^ 0x01);
    // Two of these keep the right length with one byte changed and one keeps it with no right
    // content, so checking the size alone is not enough. The cut-off and lengthened files show
    // that neither missing nor extra bytes are accepted.
    const std::string damaged[] = {flipped, goodCache.substr(0, goodCache.size() / 2), goodCache.substr(0, 5),
                                   std::string(goodCache.size(), 'x'), flippedKey, goodCache + "tail"};
    for (const std::string& bytes : damaged) {
        std::ofstream(cache, std::ios::binary | std::ios::trunc) << bytes;
        std::unique_ptr<Font> font = Font::Load(Font::kDefaultPath, folder);
        ASSERT_NE(font, nullptr);
        ExpectSameBake(*_font, *font);
        // The replacement must equal the first cache byte for byte, which requires baking the same
        // font to give the same file each time.
        EXPECT_TRUE(ReadAll(cache) == goodCache) << "the cache was not replaced";
    }

    // Another font file at the same path: its cache entry no longer matches, so the new font is baked.
    const std::filesystem::path bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (std::filesystem::exists(bold)) {
        const std::filesystem::path copy = folder / "Chosen.ttf";
        std::filesystem::copy_file(Font::kDefaultPath, copy);
        ASSERT_NE(Font::Load(copy.string(), folder), nullptr);
        // The path stays the same while the content changes, so the entry written by the load
        // above is looked up again and must be recognised as stale. Without overwrite_existing the
        // copy would throw, as the target exists.
        std::filesystem::copy_file(bold, copy, std::filesystem::copy_options::overwrite_existing);
        std::unique_ptr<Font> reloaded = Font::Load(copy.string(), folder);
        std::unique_ptr<Font> boldBake = Font::Load(bold.string());
        ASSERT_NE(reloaded, nullptr);
        ASSERT_NE(boldBake, nullptr);
        ExpectSameBake(*boldBake, *reloaded);
    }
    std::filesystem::remove_all(folder);
}

TEST_F(FontTest, TheDefaultFontCanBeChosenThroughTheEnvironment) {
    const char* previous = std::getenv("VELQOR_FONT");
    // The value is copied because setenv may invalidate the pointer that getenv returned. Later
    // the pointer is only tested for null, to tell an unset variable from an empty one.
    std::string saved = previous ? previous : "";
    setenv("VELQOR_FONT", "/nonexistent/Chosen.ttf", 1);
    EXPECT_EQ(Font::DefaultPath(), "/nonexistent/Chosen.ttf");
    {
        LogCapture log;
        // A chosen font that is missing is an error: there is no quiet fall back to the built-in
        // path.
        EXPECT_EQ(Font::LoadDefault(), nullptr);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("/nonexistent/Chosen.ttf"), std::string::npos);
    }
    unsetenv("VELQOR_FONT");
    EXPECT_EQ(Font::DefaultPath(), Font::kDefaultPath);
    if (previous) setenv("VELQOR_FONT", saved.c_str(), 1);
}

} // namespace
} // namespace Engine
