#pragma once
// Triangle mesh on the CPU: what primitive generators and the road generator produce,
// what the renderer uploads and what mesh colliders read.
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;  // one per position
    std::vector<Vector2> uvs;      // one per position, or empty
    std::vector<std::uint32_t> indices;  // triangles, clockwise seen from the front

    std::size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }
};

} // namespace Engine
