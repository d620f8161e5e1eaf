/*
 * Appends quads to shared vertex and index arrays and groups neighbours on one texture into
 * batches, without reordering.
 */
#include "engine/ui/UiDrawList.h"

namespace Engine {

void UiDrawList::Clear() {
    _vertices.clear();
    _indices.clear();
    _batches.clear();
}

void UiDrawList::AddQuad(UiTextureId aTexture, const Vector2 (&aCorners)[4], const Vector2 (&aUvs)[4], Color32 aColor) {
    auto first = static_cast<std::uint32_t>(_vertices.size());
    for (int i = 0; i < 4; ++i) _vertices.push_back({aCorners[i], aUvs[i], aColor});
    // Two triangles, both turning the same way as the corners.
    for (std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) _indices.push_back(first + corner);
    // Only the last batch grows, to keep draw order: textures 1, 1, 2, 1 make three batches. The
    // six indices are already in, hence the - 6.
    if (_batches.empty() || _batches.back().texture != aTexture)
        _batches.push_back({aTexture, static_cast<std::uint32_t>(_indices.size() - 6), 0});
    _batches.back().indexCount += 6;
}

} // namespace Engine
