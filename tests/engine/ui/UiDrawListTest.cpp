/*
 * Checks the vertices, indices and batches that a UI draw list builds from quads, without drawing
 * anything. Each quad adds four vertices and six indices, and neighbouring quads with the same
 * texture share a batch. A helper appends unit squares along the x axis, so tests can recognise a
 * quad by its position.
 */
#include "engine/ui/UiDrawList.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// Corners run bottom-left, top-left, top-right, bottom-right, with y pointing up; the UVs use the
// same order.
void AddUnitQuad(UiDrawList& aList, UiTextureId aTexture, float aX, Color32 aColor = {255, 255, 255, 255}) {
    const Vector2 corners[4] = {{aX, 0}, {aX, 1}, {aX + 1, 1}, {aX + 1, 0}};
    Vector2 uvs[4];
    UiQuadUvs(Rect(0.25f, 0.5f, 0.25f, 0.5f), uvs);
    aList.AddQuad(aTexture, corners, uvs, aColor);
}

TEST(UiDrawListTest, BatchesConsecutiveQuadsOfOneTextureAndKeepsTheDrawOrder) {
    UiDrawList list;
    const UiTextureId textures[] = {2, 2, 0, 0, 0, 2, 5};
    for (int i = 0; i < 7; ++i) AddUnitQuad(list, textures[i], static_cast<float>(i));

    struct Expected {
        UiTextureId texture;
        std::uint32_t firstIndex;
        std::uint32_t indexCount;
    };
    // Seven quads make four batches: two quads give 12 indices, the next three give 18 starting at
    // 12. Texture 2 returns at 30 in a new batch, because merging it with the first would change
    // the draw order.
    const Expected expected[] = {{2, 0, 12}, {0, 12, 18}, {2, 30, 6}, {5, 36, 6}};
    ASSERT_EQ(list.Batches().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(list.Batches()[i].texture, expected[i].texture) << "batch " << i;
        EXPECT_EQ(list.Batches()[i].firstIndex, expected[i].firstIndex) << "batch " << i;
        EXPECT_EQ(list.Batches()[i].indexCount, expected[i].indexCount) << "batch " << i;
    }
    EXPECT_EQ(list.Vertices().size(), 28u);
    EXPECT_EQ(list.Indices().size(), 42u);
}

TEST(UiDrawListTest, EachQuadIsTwoTrianglesOverItsOwnCorners) {
    UiDrawList list;
    AddUnitQuad(list, 0, 0.0f);
    AddUnitQuad(list, 0, 10.0f, {10, 20, 30, 40});
    const std::vector<std::uint32_t> indices{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    EXPECT_EQ(list.Indices(), indices);
    // Vertex 6 is corner 2 of the second quad (4 + 2).
    const UiVertex& topRight = list.Vertices()[6];
    EXPECT_EQ(topRight.position, Vector2(11.0f, 1.0f));
    EXPECT_EQ(topRight.color, (Color32{10, 20, 30, 40}));
}

TEST(UiDrawListTest, QuadUvsPutThePagesTopEdgeAtTheQuadsTop) {
    Vector2 uvs[4];
    // V grows downwards: the top edge is 0.5, the bottom 0.5 + 0.125 = 0.625.
    UiQuadUvs(Rect(0.25f, 0.5f, 0.25f, 0.125f), uvs);
    EXPECT_EQ(uvs[0], Vector2(0.25f, 0.625f)) << "bottom-left";
    EXPECT_EQ(uvs[1], Vector2(0.25f, 0.5f)) << "top-left";
    EXPECT_EQ(uvs[2], Vector2(0.5f, 0.5f)) << "top-right";
    EXPECT_EQ(uvs[3], Vector2(0.5f, 0.625f)) << "bottom-right";
}

TEST(UiDrawListTest, ClearEmptiesTheListAndKeepsItsStorage) {
    UiDrawList list;
    for (int i = 0; i < 100; ++i) AddUnitQuad(list, i % 3, 0.0f);
    const UiVertex* storage = list.Vertices().data();
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(list.Batches().empty());
    EXPECT_TRUE(list.Vertices().empty());
    AddUnitQuad(list, 7, 0.0f);
    EXPECT_EQ(list.Vertices().data(), storage);
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_EQ(list.Batches()[0].texture, 7);
    EXPECT_EQ(list.Batches()[0].firstIndex, 0u);
}

} // namespace
} // namespace Engine
