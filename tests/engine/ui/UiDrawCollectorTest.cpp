/*
 * Checks the vertices and batches that a tree of UI widgets turns into. The fixture builds a small
 * world with a root, a one-sprite atlas and fake texture ids; a test adds widgets, collects them
 * into the draw list and reads back corners, colours and textures. Positions are in pixels with y
 * upward and the screen centre at (207, 448), and a widget's unit is half a pixel. Changes to a
 * widget show in the list after the next collect, so tests collect again after each change they
 * want to see.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UiDrawCollector.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiResources.h"
#include "../render/LogCapture.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// The values are arbitrary but distinct, so a batch's texture tells which page it draws from.
constexpr UiTextureId kAtlasTexture = 7;
constexpr UiTextureId kFontTexture = 8;
constexpr UiTextureId kBoldTexture = 9;

// A 414 x 896 pixel screen under a root 1792 units tall (a unit is half a pixel), with an atlas of
// one 16-pixel square sprite "Box" whose slicing borders are 4 pixels.
class UiDrawCollectorTest : public ::testing::Test {
protected:
    // The members declared below are built before this body runs, so the UI module and the root
    // already exist when the world is made current and gets its screen size.
    UiDrawCollectorTest() {
        world.MakeCurrent();
        world.SetScreenSize(414, 896);
        folder = fs::path(::testing::TempDir()) /
                 ("ui-draw-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(folder);
        std::ofstream(folder / "Atlas.json")
            << R"({"sprites": [{"name": "Box", "shape": "square", "size": [16, 16], "border": [4, 4, 4, 4]}]})";
        auto& resources = world.AddModule<UiResources>();
        // Load returns its errors, so an empty result means success. EXPECT is used because the
        // ASSERT macros return from the function, which a constructor does not allow.
        EXPECT_TRUE(resources.Load((folder / "Atlas.json").string()).empty());
        int uploads = 0;  // the atlas page comes first, then the regular font's, then the bold one's
        resources.UploadTextures([&](const UiTexturePage&) {
            ++uploads;
            return uploads == 1 ? kAtlasTexture : uploads == 2 ? kFontTexture : kBoldTexture;
        });
    }
    // The error_code overload reports failure through its argument and does not throw, which
    // matters in a destructor.
    ~UiDrawCollectorTest() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // Adds a "Box" sprite under the given parent, with its size in units. The returned reference
    // lets a test chain further setters onto it.
    UISprite& AddSprite(const char* aName, Transform& aParent, int aWidth, int aHeight, int aDepth = 0) {
        auto* sprite = world.CreateGameObject(aName, &aParent).AddComponent<UISprite>();
        sprite->SetSpriteName("Box");
        sprite->SetDimensions(aWidth, aHeight);
        sprite->SetDepth(aDepth);
        return *sprite;
    }
    // The same list is filled on each call and what it held before is replaced, so counts and
    // corners describe the latest collect.
    const UiDrawList& Collect() {
        collector.Collect(world, {414, 896}, list);
        return list;
    }
    // Each quad adds four vertices in a row, so quad q starts at vertex 4 * q. The tests rely on
    // this when they read colours and texture coordinates.
    std::size_t QuadCount() const { return list.Vertices().size() / 4; }
    // The corners of quad aIndex, in AddQuad's order.
    Vector2 Corner(std::size_t aQuad, int aCorner) const { return list.Vertices()[aQuad * 4 + aCorner].position; }

    fs::path folder;
    // Must stay ahead of the members below, which are initialised from it in the order of
    // declaration.
    World world;
    UIModule& ui = world.AddModule<UIModule>();
    GameObject& rootObject = world.CreateGameObject("UI Root");
    UIRoot& root = *rootObject.AddComponent<UIRoot>();
    UiDrawCollector collector;
    UiDrawList list;
};

TEST_F(UiDrawCollectorTest, DrawsGroupsByPanelDepthThenWidgetsByDepthThenTreeOrder) {
    GameObject& front = world.CreateGameObject("Front", &rootObject.GetTransform());
    front.AddComponent<UIPanel>()->SetDepth(1);
    // The depth of -5 is the lowest here, yet this sprite is drawn last: its panel's depth of 1 is
    // compared first, and a widget's depth counts only within its panel.
    AddSprite("InFront", front.GetTransform(), 10, 10, -5).SetColor({0.4f, 0, 0});
    // Highest widget depth of all, but it belongs to the root's own group, which is drawn before
    // the nested panels.
    AddSprite("Top", rootObject.GetTransform(), 10, 10, 10).SetColor({0.1f, 0, 0});
    GameObject& middle = world.CreateGameObject("Middle", &rootObject.GetTransform());
    middle.AddComponent<UIPanel>();
    AddSprite("Upper", middle.GetTransform(), 10, 10, 5).SetColor({0.3f, 0, 0});
    AddSprite("Lower", middle.GetTransform(), 10, 10, 2).SetColor({0.2f, 0, 0});
    AddSprite("Sibling", middle.GetTransform(), 10, 10, 2).SetColor({0.25f, 0, 0});

    Collect();
    ASSERT_EQ(QuadCount(), 5u);
    // The red values mark the sprites, listed in the order expected. Lower and Sibling share depth
    // 2, so the tree order decides and 0.2 comes before 0.25.
    const std::uint8_t expected[] = {Color32::ToByte(0.1f), Color32::ToByte(0.2f), Color32::ToByte(0.25f),
                                     Color32::ToByte(0.3f), Color32::ToByte(0.4f)};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(list.Vertices()[i * 4].color.r, expected[i]) << "quad " << i;
    // All five quads use the atlas page, so they join into one batch even across panels.
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].texture, kAtlasTexture);
}

TEST_F(UiDrawCollectorTest, PlacesQuadsInPixelsFromTheScreenCentre) {
    UISprite& sprite = AddSprite("Box", rootObject.GetTransform(), 100, 60);
    // With the pivot at (0, 0) the position is the sprite's lower left corner.
    sprite.SetPivot({0.0f, 0.0f});
    sprite.GetTransform().SetLocalPosition({-20.0f, 40.0f, 0.0f});
    Collect();
    ASSERT_EQ(QuadCount(), 1u);
    // Half of (-20, 40) added to the centre gives (207 - 10, 448 + 20) = (197, 468). The size of
    // 100 x 60 units is 50 x 30 pixels. Corners run from the lower left up, then right, then down.
    EXPECT_EQ(Corner(0, 0), Vector2(197.0f, 468.0f));
    EXPECT_EQ(Corner(0, 1), Vector2(197.0f, 498.0f));
    EXPECT_EQ(Corner(0, 2), Vector2(247.0f, 498.0f));
    EXPECT_EQ(Corner(0, 3), Vector2(247.0f, 468.0f));
}

TEST_F(UiDrawCollectorTest, EffectiveAlphaIsClampedOnlyWhenDrawn) {
    GameObject& faded = world.CreateGameObject("Faded", &rootObject.GetTransform());
    faded.AddComponent<UIPanel>()->SetAlpha(0.5f);
    AddSprite("Bright", rootObject.GetTransform(), 10, 10).SetAlpha(2.0f);
    AddSprite("Half", faded.GetTransform(), 10, 10).SetAlpha(1.0f);
    AddSprite("Full", faded.GetTransform(), 10, 10).SetAlpha(2.0f);
    AddSprite("Gone", rootObject.GetTransform(), 10, 10).SetAlpha(0.0f);
    AddSprite("Hidden", rootObject.GetTransform(), 10, 10).GetGameObject().SetActive(false);
    Collect();
    ASSERT_EQ(QuadCount(), 3u);
    // Bright has alpha 2, cut to 1 when drawn. Half is 0.5 * 1, which gives 128. Full is 0.5 * 2 =
    // 1 and so opaque; had its own alpha been cut to 1 when set, it would also show 128. Gone and
    // Hidden add no quads.
    EXPECT_EQ(list.Vertices()[0].color.a, 255);
    EXPECT_EQ(list.Vertices()[4].color.a, 128);
    EXPECT_EQ(list.Vertices()[8].color.a, 255);
}

TEST_F(UiDrawCollectorTest, UnknownSpriteIsReportedOnceAndNotDrawn) {
    LogCapture errors;
    AddSprite("Broken", rootObject.GetTransform(), 10, 10).SetSpriteName("Nope");
    // Collected twice, since the error must come once for the sprite and not once per frame.
    Collect();
    Collect();
    EXPECT_EQ(QuadCount(), 0u);
    ASSERT_EQ(errors.Errors().size(), 1u);
    EXPECT_NE(errors.Errors()[0].find("\"Nope\""), std::string::npos);
}

TEST_F(UiDrawCollectorTest, SlicedSpriteKeepsItsBorders) {
    UISprite& sprite = AddSprite("Sliced", rootObject.GetTransform(), 100, 40);
    sprite.SetType(UISpriteType::Sliced);
    Collect();
    // Three columns by three rows: four corners, four edges and the centre.
    ASSERT_EQ(QuadCount(), 9u);
    // The bottom-left patch: 4 units (2 pixels) square at the widget's corner (-50, -20).
    EXPECT_EQ(Corner(0, 0), Vector2(182.0f, 438.0f));
    EXPECT_EQ(Corner(0, 2), Vector2(184.0f, 440.0f));

    // Leaves out the middle patch and keeps the eight around it.
    sprite.SetFillCenter(false);
    Collect();
    EXPECT_EQ(QuadCount(), 8u);

    sprite.SetFillCenter(true);
    // Two borders of 4 need 8 units but there are 6, so each gets 3. Nothing is left between them,
    // and just the four corners are drawn.
    sprite.SetDimensions(6, 6);  // smaller than its borders: they shrink to 3 and the middle goes
    Collect();
    EXPECT_EQ(QuadCount(), 4u);
}

TEST_F(UiDrawCollectorTest, FilledSpriteCutsItsQuadAndUvs) {
    UISprite& sprite = AddSprite("Bar", rootObject.GetTransform(), 200, 40);
    sprite.SetType(UISpriteType::Filled);
    sprite.SetFillAmount(0.25f);
    Collect();
    ASSERT_EQ(QuadCount(), 1u);
    // The full bar is 100 x 20 pixels, from (157, 438) to (257, 458). A quarter of it is 25 pixels
    // wide and ends at x = 182; inverted, it covers the last 25 pixels, from 232 to 257.
    EXPECT_EQ(Corner(0, 0), Vector2(157.0f, 438.0f));
    EXPECT_EQ(Corner(0, 2), Vector2(182.0f, 458.0f));
    const Vector2 uvLeft = list.Vertices()[0].uv;
    const Vector2 uvRight = list.Vertices()[2].uv;

    sprite.SetInvert(true);
    Collect();
    EXPECT_EQ(Corner(0, 0), Vector2(232.0f, 438.0f));
    EXPECT_EQ(Corner(0, 2), Vector2(257.0f, 458.0f));
    EXPECT_GT(list.Vertices()[0].uv.x, uvRight.x) << "shows the right end of the sprite";

    sprite.SetInvert(false);
    sprite.SetFillAmount(1.0f);
    Collect();
    const Vector2 fullRight = list.Vertices()[2].uv;
    // A quarter of the bar shows a quarter of the sprite's width: the image is cut off, not
    // squeezed into the shorter quad.
    EXPECT_NEAR(uvRight.x - uvLeft.x, (fullRight.x - uvLeft.x) * 0.25f, 1e-6f);

    sprite.SetFillDirection(UIFillDirection::Vertical);
    sprite.SetFillAmount(0.5f);
    Collect();
    // A vertical fill grows from the bottom: half of 20 pixels reaches from 438 to 448 over the
    // full width.
    EXPECT_EQ(Corner(0, 0), Vector2(157.0f, 438.0f));
    EXPECT_EQ(Corner(0, 2), Vector2(257.0f, 448.0f));

    sprite.SetFillAmount(0.0f);
    Collect();
    EXPECT_EQ(QuadCount(), 0u);
    // The fill amount is limited as soon as it is set, unlike alpha, which keeps values above 1
    // until drawing.
    sprite.SetFillAmount(3.0f);
    EXPECT_FLOAT_EQ(sprite.FillAmount(), 1.0f);
}

TEST_F(UiDrawCollectorTest, RadialFillSweepsClockwiseFromTheTop) {
    UISprite& sprite = AddSprite("Timer", rootObject.GetTransform(), 100, 100);
    sprite.SetType(UISpriteType::Filled);
    sprite.SetFillDirection(UIFillDirection::Radial360);

    auto coveredArea = [&] {
        float area = 0.0f;
        for (std::size_t q = 0; q < QuadCount(); ++q) {
            // Each quad is a triangle (its last corner repeats the third).
            Vector2 a = Corner(q, 0), b = Corner(q, 1), c = Corner(q, 2);
            // Half the absolute cross product of two sides is the triangle's area; the absolute
            // value makes the winding irrelevant.
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    };
    struct Case {
        float amount;
        std::size_t triangles;
    };
    // A full sweep is eight triangles of 45 degrees, and a started one counts: 0.3 * 8 = 2.4 gives
    // three, the last one cut short.
    for (Case c : {Case{1.0f, 8}, Case{0.5f, 4}, Case{0.3f, 3}, Case{0.125f, 1}}) {
        sprite.SetFillAmount(c.amount);
        Collect();
        EXPECT_EQ(QuadCount(), c.triangles) << c.amount;
    }
    sprite.SetFillAmount(0.5f);
    Collect();
    // The sprite is 50 x 50 pixels, so half of it covers 1250 square pixels. Area and side are
    // both checked, because the number of triangles alone would not show where they lie.
    EXPECT_NEAR(coveredArea(), 50.0f * 50.0f * 0.5f, 0.01f);
    for (const UiVertex& v : list.Vertices()) EXPECT_GE(v.position.x, 207.0f - 1e-3f) << "the right half";
    sprite.SetInvert(true);
    Collect();
    for (const UiVertex& v : list.Vertices()) EXPECT_LE(v.position.x, 207.0f + 1e-3f) << "the left half";
}

TEST_F(UiDrawCollectorTest, LabelDrawsGlyphsOnTheFontPageAndCanTakeTheTextSize) {
    auto* label = world.CreateGameObject("Label", &rootObject.GetTransform()).AddComponent<UILabel>();
    label->SetFontSize(40);
    // In this mode the label takes its size from the text, rounded up to whole units so that the
    // glyphs fit.
    label->SetOverflow(UILabelOverflow::ResizeFreely);
    label->SetText("Hi");
    const TextLayout* layout = label->Layout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->glyphs.size(), 2u);
    EXPECT_EQ(label->Width(), static_cast<int>(std::ceil(layout->width)));
    EXPECT_EQ(label->Height(), static_cast<int>(std::ceil(layout->height)));

    // Added after the label, but its depth of -1 puts it first. Quad 0 is therefore this sprite
    // and the glyphs begin at quad 1.
    AddSprite("Behind", rootObject.GetTransform(), 10, 10, -1);
    Collect();
    ASSERT_EQ(QuadCount(), 3u);
    ASSERT_EQ(list.Batches().size(), 2u);
    EXPECT_EQ(list.Batches()[0].texture, kAtlasTexture);
    EXPECT_EQ(list.Batches()[1].texture, kFontTexture);
    // The glyphs' centres sit inside the label's box (in pixels: half its size around the centre),
    // left to right.
    float previous = 0.0f;
    for (std::size_t q = 1; q < 3; ++q) {
        float centre = (Corner(q, 0).x + Corner(q, 2).x) * 0.5f;
        // A quarter of the width in units is half the label's width in pixels: one half for the
        // pixel scale, the other for measuring from the centre.
        EXPECT_GT(centre, 207.0f - label->Width() * 0.25f);
        EXPECT_LT(centre, 207.0f + label->Width() * 0.25f);
        EXPECT_GT(centre, previous);
        previous = centre;
    }
}

TEST_F(UiDrawCollectorTest, ShrinkContentScalesLongTextIntoTheBox) {
    auto* label = world.CreateGameObject("Label", &rootObject.GetTransform()).AddComponent<UILabel>();
    label->SetDimensions(100, 50);
    label->SetFontSize(40);
    label->SetText("Wonderful");
    Collect();
    // Without any quads the extremes below would keep their starting values and the width check
    // would pass on nothing.
    ASSERT_GT(QuadCount(), 0u);
    float left = 1e9f, right = -1e9f;
    for (const UiVertex& v : list.Vertices()) {
        left = std::min(left, v.position.x);
        right = std::max(right, v.position.x);
    }
    EXPECT_LE(right - left, 50.0f + 1.0f) << "100 units are 50 pixels";
    EXPECT_EQ(label->Width(), 100) << "the box keeps its size";
}

TEST_F(UiDrawCollectorTest, ALabelShadowDrawsTheGlyphsOffsetInItsColourBeforeTheText) {
    auto* label = world.CreateGameObject("Label", &rootObject.GetTransform()).AddComponent<UILabel>();
    label->SetDimensions(300, 60);
    label->SetText("Go");
    label->SetColor({1.0f, 1.0f, 1.0f, 0.8f});
    // The first collect records where the glyphs sit without a shadow. The corners are copied, as
    // the next collect refills the list.
    Collect();
    ASSERT_EQ(QuadCount(), 2u) << "no shadow by default";
    std::vector<Vector2> plain{Corner(0, 0), Corner(1, 0)};

    label->SetShadowColor({0.0f, 0.0f, 0.2f, 0.5f});
    label->SetShadowOffset({4.0f, -6.0f});
    Collect();
    ASSERT_EQ(QuadCount(), 4u);
    // The shadows of both glyphs come first, then the text, so glyph q has its shadow at quad q
    // and its own quad at q + 2. Shadow blue is 0.2 * 255 = 51, its alpha 0.5 * 0.8 * 255 = 102,
    // and the text's alpha 0.8 * 255 = 204.
    for (std::size_t q = 0; q < 2; ++q) {
        // 4 and -6 units are 2 and -3 pixels.
        EXPECT_NEAR(Corner(q, 0).x, plain[q].x + 2.0f, 1e-3f);
        EXPECT_NEAR(Corner(q, 0).y, plain[q].y - 3.0f, 1e-3f);
        Color32 shadow = list.Vertices()[q * 4].color;
        EXPECT_EQ(shadow.b, 51);
        EXPECT_EQ(shadow.a, 102) << "the shadow's alpha times the label's";
        EXPECT_EQ(Corner(q + 2, 0), plain[q]) << "the text itself stays in place, drawn after its shadow";
        EXPECT_EQ(list.Vertices()[(q + 2) * 4].color.a, 204);
    }
    label->SetAlpha(0.0f);
    Collect();
    EXPECT_EQ(QuadCount(), 0u) << "a faded label takes its shadow with it";
}

TEST_F(UiDrawCollectorTest, ABoldLabelDrawsFromTheBoldFontsPage) {
    auto* regular = world.CreateGameObject("Regular", &rootObject.GetTransform()).AddComponent<UILabel>();
    auto* bold = world.CreateGameObject("Bold", &rootObject.GetTransform()).AddComponent<UILabel>();
    for (UILabel* label : {regular, bold}) {
        label->SetOverflow(UILabelOverflow::ResizeFreely);
        label->SetText("LEVEL");
    }
    // Set after the text on purpose of the check below: changing the face alone must lay the text
    // out again and resize the label, before anything is collected.
    bold->SetFace(FontFace::Bold);
    EXPECT_GT(bold->Width(), regular->Width()) << "the bold face is wider and the label resized to it";
    Collect();
    // Each face has its own page, so the two labels cannot share a batch. At equal depth the tree
    // order puts the regular one first.
    ASSERT_EQ(list.Batches().size(), 2u);
    EXPECT_EQ(list.Batches()[0].texture, kFontTexture);
    EXPECT_EQ(list.Batches()[1].texture, kBoldTexture);
}

// Needs no world or widgets, so it loads a font directly and stands outside the fixture. U+21BA
// and U+21BB are the two open circle arrows.
TEST(FontGlyphsTest, RestartArrowsAreBaked) {
    std::unique_ptr<Font> font = Font::Load(Font::kDefaultPath);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->HasGlyph(0x21BA));
    EXPECT_TRUE(font->HasGlyph(0x21BB));
}

} // namespace
