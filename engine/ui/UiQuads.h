#pragma once
// Quads in a widget's own space, mapped to screen pixels on their way into the draw list.
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {

inline Vector2 UiToPixels(const Matrix4x4& aToPixels, Vector2 aLocal) {
    Vector3 p = aToPixels.MultiplyPoint({aLocal.x, aLocal.y, 0.0f});
    return {p.x, p.y};
}

// The uv (top-left origin) that a point of aLocal shows when aLocal shows aUv upright.
inline Vector2 UiUvAt(const Rect& aLocal, const Rect& aUv, Vector2 aPoint) {
    float u = aLocal.width != 0.0f ? (aPoint.x - aLocal.x) / aLocal.width : 0.0f;
    float v = aLocal.height != 0.0f ? (aPoint.y - aLocal.y) / aLocal.height : 0.0f;
    return {aUv.x + u * aUv.width, aUv.y + (1.0f - v) * aUv.height};
}

// Four points of the widget's space in AddQuad's corner order, with their uvs.
inline void AddUiQuad(UiDrawList& aOut, UiTextureId aTexture, const Matrix4x4& aToPixels, const Vector2 (&aLocal)[4],
                      const Vector2 (&aUvs)[4], Color32 aColor) {
    Vector2 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = UiToPixels(aToPixels, aLocal[i]);
    aOut.AddQuad(aTexture, corners, aUvs, aColor);
}

// A rectangle of the widget's space showing aUv upright.
inline void AddUiRect(UiDrawList& aOut, UiTextureId aTexture, const Matrix4x4& aToPixels, const Rect& aLocal,
                      const Rect& aUv, Color32 aColor) {
    const Vector2 local[4] = {{aLocal.XMin(), aLocal.YMin()}, {aLocal.XMin(), aLocal.YMax()},
                              {aLocal.XMax(), aLocal.YMax()}, {aLocal.XMax(), aLocal.YMin()}};
    Vector2 uvs[4];
    UiQuadUvs(aUv, uvs);
    AddUiQuad(aOut, aTexture, aToPixels, local, uvs, aColor);
}

} // namespace Engine
