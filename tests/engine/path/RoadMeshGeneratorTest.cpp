/*
 * Checks the road mesh that RoadMeshGenerator extrudes along a sampled path: its counts, its size,
 * the winding of its triangles and the layout of its vertices. The tests sample a known shape into
 * a VertexPath, generate a mesh and compare it with the vertices, normals and distances of that
 * path. They rely on eight vertices per path vertex, stored ring after ring with the top face
 * first.
 */
#include "engine/path/RoadMeshGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/path/PathTestShapes.h"

namespace {

using Engine::MeshData;
using Engine::RoadMeshGenerator;
using Engine::Vector3;
using Engine::VertexPath;

constexpr float kWidth = 6.0f;
constexpr float kThickness = 0.5f;

TEST(RoadMeshGenerator, StraightRoadHasEightTrianglesPerIntervalAndTheGivenSize) {
    VertexPath path(PathTestShapes::Line({0, 0, 0}, {0, 0, 10}), 0.1f);
    MeshData mesh = RoadMeshGenerator::Generate(path, kWidth, kThickness);
    EXPECT_EQ(mesh.TriangleCount(), static_cast<std::size_t>((path.VertexCount() - 1) * 8));
    // The 10 unit line at 0.1 has 101 vertices, so 808 positions and 100 * 8 = 800 triangles.
    EXPECT_EQ(mesh.positions.size(), static_cast<std::size_t>(path.VertexCount() * 8));
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());

    // Grows a bounding box from the first vertex; starting from zero instead could hide a mesh
    // that misses the origin.
    Vector3 low = mesh.positions.front();
    Vector3 high = low;
    for (const Vector3& p : mesh.positions) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    EXPECT_NEAR(low.x, -kWidth / 2, 1e-5f);
    EXPECT_NEAR(high.x, kWidth / 2, 1e-5f);
    EXPECT_NEAR(high.y, 0.0f, 1e-5f);  // the top is on the path
    EXPECT_NEAR(low.y, -kThickness, 1e-5f);
    EXPECT_NEAR(low.z, 0.0f, 1e-5f);
    EXPECT_NEAR(high.z, 10.0f, 1e-4f);
}

// Every triangle must be clockwise seen from the side its normal points to, or the renderer culls it.
TEST(RoadMeshGenerator, TrianglesAreClockwiseSeenFromOutside) {
    const Engine::BezierPath shapes[] = {PathTestShapes::Line({0, 0, 0}, {0, 0, 10}), PathTestShapes::Circle(12.0f),
                                         PathTestShapes::FlatSnake()};
    for (const auto& shape : shapes) {
        MeshData mesh = RoadMeshGenerator::Generate(VertexPath(shape, 0.25f), kWidth, kThickness);
        ASSERT_FALSE(mesh.Empty());
        int upFacing = 0;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            Vector3 a = mesh.positions[mesh.indices[i]];
            Vector3 b = mesh.positions[mesh.indices[i + 1]];
            Vector3 c = mesh.positions[mesh.indices[i + 2]];
            // A triangle wound the other way would give a dot product near -1 below.
            Vector3 front = Vector3::Cross(b - a, c - a).Normalized();
            // Reading one corner is enough for a flat face, as long as faces do not share vertices
            // across an edge.
            Vector3 normal = mesh.normals[mesh.indices[i]];
            ASSERT_GT(Vector3::Dot(front, normal), 0.99f) << "triangle " << i / 3;
            if (normal.y > 0.99f) ++upFacing;
        }
        EXPECT_EQ(upFacing, static_cast<int>(mesh.TriangleCount() / 4));  // the top is one face in four
    }
}

TEST(RoadMeshGenerator, TopEdgesAreTheWidthApartAcrossTheCurvedPath) {
    VertexPath path(PathTestShapes::Circle(12.0f), 0.25f);
    MeshData mesh = RoadMeshGenerator::Generate(path, kWidth, kThickness);
    // The ring of path vertex k starts at index k * 8.
    for (int k = 0; k < path.VertexCount(); ++k) {
        // The top face's two vertices come first in each ring of eight.
        Vector3 left = mesh.positions[k * 8];
        Vector3 right = mesh.positions[k * 8 + 1];
        EXPECT_NEAR(Vector3::Distance(left, right), kWidth, 1e-4f);
        Vector3 centre = (left + right) * 0.5f;
        EXPECT_NEAR(Vector3::Distance(centre, path.Vertices()[k]), 0.0f, 1e-4f);
        // Fixes which side is which: the second vertex lies on the side the path normal points to.
        EXPECT_NEAR(Vector3::Dot((right - left).Normalized(), path.Normals()[k]), 1.0f, 1e-4f);
        // The texture repeats once per road width along the path: 12 units along a road 6 wide, v
        // is 2.
        EXPECT_NEAR(mesh.uvs[k * 8].y, path.Distances()[k] / kWidth, 1e-5f);
    }
}

// Bad input yields a mesh without vertices as well as without triangles, so nothing half-built
// reaches a caller.
TEST(RoadMeshGenerator, InvalidSizesOrPathsGiveAnEmptyMesh) {
    VertexPath line(PathTestShapes::Line({0, 0, 0}, {0, 0, 10}), 0.1f);
    VertexPath point(Engine::BezierPath({{{1, 2, 3}}}, false, Engine::ControlMode::Automatic), 0.1f);
    struct Case {
        const VertexPath* path;
        float width;
        float thickness;
    };
    // NaN needs its own case, because it fails every ordered comparison and would slip past a
    // plain width <= 0 check. The last case has valid sizes but a path of a single point.
    const Case cases[] = {
        {&line, 0.0f, 1.0f},  {&line, -2.0f, 1.0f},        {&line, 2.0f, -0.1f},
        {&line, std::nanf(""), 1.0f}, {&line, INFINITY, 1.0f}, {&point, 2.0f, 1.0f},
    };
    for (const Case& c : cases) {
        MeshData mesh = RoadMeshGenerator::Generate(*c.path, c.width, c.thickness);
        EXPECT_TRUE(mesh.Empty()) << "width " << c.width << " thickness " << c.thickness;
        EXPECT_TRUE(mesh.positions.empty());
    }
}

} // namespace
