/*
 * Sweeps a rectangular cross-section along the path, writing one ring of vertices per path vertex
 * and then joining neighbouring rings by index. The two passes depend on the same layout: rings in
 * path order, and within a ring the faces top, right, underside, left with two vertices each. The
 * first and last rings are not capped.
 */
#include "engine/path/RoadMeshGenerator.h"

#include <array>
#include <cmath>

namespace Engine {

namespace {

constexpr int kFaces = 4;
// Each of the four corners is stored twice, once per adjoining face, so that each face keeps its
// own normal and the edges stay hard.
constexpr int kRingSize = kFaces * 2;

} // namespace

MeshData RoadMeshGenerator::Generate(const VertexPath& aPath, float aRoadWidth, float aThickness) {
    MeshData mesh;
    int rings = aPath.VertexCount();
    // The negated comparisons turn away NaN, and the isfinite checks turn away infinity, before
    // either can reach the positions.
    if (rings < 2 || !(aRoadWidth > 0.0f) || !(aThickness >= 0.0f) || !std::isfinite(aRoadWidth) ||
        !std::isfinite(aThickness))
        return mesh;

    mesh.positions.reserve(rings * kRingSize);
    mesh.normals.reserve(rings * kRingSize);
    mesh.uvs.reserve(rings * kRingSize);
    float halfWidth = aRoadWidth * 0.5f;
    for (int k = 0; k < rings; ++k) {
        Vector3 centre = aPath.Vertices()[k];
        Vector3 right = aPath.Normals()[k];
        // With the tangent along +z and right along +x, the cross product gives +y.
        Vector3 up = Vector3::Cross(aPath.Tangents()[k], right).Normalized();
        Vector3 topLeft = centre - right * halfWidth;
        Vector3 topRight = centre + right * halfWidth;
        Vector3 bottomLeft = topLeft - up * aThickness;
        Vector3 bottomRight = topRight - up * aThickness;
        // Per face: its two edges and its normal. The edges are ordered so that Cross(forward,
        // second - first) is the face normal, which makes the triangles below clockwise from outside.
        const std::array<std::array<Vector3, 3>, kFaces> faces = {{
            {topLeft, topRight, up},
            {topRight, bottomRight, right},
            {bottomRight, bottomLeft, -up},
            {bottomLeft, topLeft, -right},
        }};
        // With a width of 8, a ring 20 units along gets v = 2.5, so the texture has repeated two
        // and a half times.
        float v = aPath.Distances()[k] / aRoadWidth;
        for (const auto& face : faces) {
            mesh.positions.push_back(face[0]);
            mesh.positions.push_back(face[1]);
            mesh.normals.push_back(face[2]);
            mesh.normals.push_back(face[2]);
            mesh.uvs.push_back({0.0f, v});
            mesh.uvs.push_back({1.0f, v});
        }
    }

    // Each face between two rings takes two triangles, or 6 indices: 3 rings need 2 * 4 * 6 = 48.
    mesh.indices.reserve((rings - 1) * kFaces * 6);
    for (int k = 0; k + 1 < rings; ++k) {
        for (int f = 0; f < kFaces; ++f) {
            // For ring 2 and face 1 this is 2 * 8 + 2 = 18, so second is 19 and their partners in
            // the next ring are 26 and 27.
            auto first = static_cast<std::uint32_t>(k * kRingSize + f * 2);
            std::uint32_t second = first + 1;
            std::uint32_t nextFirst = first + kRingSize;
            std::uint32_t nextSecond = second + kRingSize;
            // The triangles share the diagonal from second to nextFirst and wind the same way;
            // reordering either one would turn it inside out.
            mesh.indices.insert(mesh.indices.end(), {first, nextFirst, second, second, nextFirst, nextSecond});
        }
    }
    return mesh;
}

} // namespace Engine
