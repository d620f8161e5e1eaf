#pragma once
// The widget layer of one frame as textured, coloured quads in draw order, ready for the widget
// renderer. Positions are screen pixels with the origin at the bottom-left.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace Engine {

// A texture the widget renderer knows (an atlas page); 0 is plain white. A page gets its id when
// the renderer uploads it, before the frame's draw list is filled.
using UiTextureId = int;

// How the renderer reads a page: Image pages are straight-alpha colour; DistanceField pages hold
// in alpha a signed distance to the shape's edge (0.5 on the edge, larger inside) and are drawn
// with an edge sharpened for the size on screen.
enum class UiTextureKind { Image, DistanceField };

// A page of pixels for the widget renderer to upload, rows top-down; uv (0, 0) is its top-left.
struct UiTexturePage {
    int width = 0;
    int height = 0;
    const Color32* pixels = nullptr;
    UiTextureKind kind = UiTextureKind::Image;
    int mipLevels = 1;            // levels the page's padding keeps apart (1: no mipmaps)
    float distanceRange = 0.0f;   // DistanceField: texels of distance per unit of alpha
};

struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Color32 color;  // straight alpha; multiplies the texture
};

// Consecutive quads on one texture.
struct UiBatch {
    UiTextureId texture = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// The uvs of a uv rectangle (x, y its top-left on the page, as atlases give them) in AddQuad's
// corner order, for a quad drawn upright.
inline void UiQuadUvs(const Rect& aUv, Vector2 (&aOut)[4]) {
    aOut[0] = {aUv.XMin(), aUv.YMax()};
    aOut[1] = {aUv.XMin(), aUv.YMin()};
    aOut[2] = {aUv.XMax(), aUv.YMin()};
    aOut[3] = {aUv.XMax(), aUv.YMax()};
}

class UiDrawList {
public:
    // Empties the list; its storage is kept, so a steady widget layer allocates nothing.
    void Clear();
    // Corners in order bottom-left, top-left, top-right, bottom-right; a quad on a new texture starts a batch.
    void AddQuad(UiTextureId aTexture, const Vector2 (&aCorners)[4], const Vector2 (&aUvs)[4], Color32 aColor);

    const std::vector<UiVertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    const std::vector<UiBatch>& Batches() const { return _batches; }
    bool Empty() const { return _indices.empty(); }

private:
    std::vector<UiVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<UiBatch> _batches;
};

} // namespace Engine
