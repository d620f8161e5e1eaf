/*
 * Checks the shape generators against tables of expected vertex and triangle counts, extents and
 * volumes, building each mesh afresh inside the test that uses it. The structure, bounding box and
 * winding tests run over closed solids and flat surfaces alike. The edge and volume tests take
 * only the solids, since an open sheet has border edges and encloses nothing. Two plain tests at
 * the end compare stored normals with the exact normal of the shape. Corner, FrontDirection and
 * Weld turn the index list into points, facing directions and comparable keys for these checks.
 */
#include "engine/geometry/Primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "engine/math/Mathf.h"

namespace Engine {
namespace {

using Mathf::PI;

// One row of a table. Flat surfaces leave both volume fields at zero, because no volume test is
// run on them.
struct PrimitiveCase {
    std::string name;
    // A function rather than a finished mesh, so that the generator runs within the test and not
    // while the tables are being initialised.
    std::function<MeshData()> make;
    // Counts stored vertices, duplicates on seams and poles included: the 24 by 16 sphere expects
    // 25 * 17 = 425.
    std::size_t vertices;
    // A band at a pole has one triangle per segment, the others two: the 24 by 16 sphere has 14 *
    // 48 + 2 * 24 = 720, written 2 * 24 * 15.
    std::size_t triangles;
    Vector3 halfExtents;           // of the bounding box, centred on the origin
    float volume = 0.0f;           // of a closed solid, to within volumeTolerance
    // Flat facets only approximate a curved solid, so coarse meshes need room: the sphere of
    // radius 1.5 may be off by 4% of 14.14, about 0.57.
    float volumeTolerance = 0.0f;  // relative
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& aStream, const PrimitiveCase& aCase) { return aStream << aCase.name; }

// The height h includes both caps, so the straight part is h - 2r and the caps together make one
// sphere: r 0.5 and h 3 give 1.571 + 0.524 = 2.094. It needs h >= 2r; below that the cylinder term
// turns negative, so the short capsule's row uses the sphere term alone.
constexpr float CapsuleVolume(float r, float h) { return PI * r * r * (h - 2 * r) + 4.0f / 3.0f * PI * r * r * r; }

// Closed solids.
const PrimitiveCase kSolids[] = {
    {"Box", [] { return Primitives::Box(); }, 24, 12, {0.5f, 0.5f, 0.5f}, 1.0f, 1e-5f},
    {"Sphere", [] { return Primitives::Sphere(1.5f, 24, 16); }, 25 * 17, 2 * 24 * 15, {1.5f, 1.5f, 1.5f},
     4.0f / 3.0f * PI * 1.5f * 1.5f * 1.5f, 0.04f},
    // Raised to two bands: an octahedron.
    {"SphereWithTooFewRings", [] { return Primitives::Sphere(1.0f, 4, 1); }, 5 * 3, 8, {1.0f, 1.0f, 1.0f},
     4.0f / 3.0f, 1e-5f},
    {"Cylinder", [] { return Primitives::Cylinder(0.5f, 3.0f, 32); }, 2 * 33 + 2 * 33, 4 * 32,
     {0.5f, 1.5f, 0.5f}, PI * 0.25f * 3.0f, 0.01f},
    {"Torus", [] { return Primitives::Torus(2.0f, 0.5f, 32, 16); }, 33 * 17, 2 * 32 * 16, {2.5f, 0.5f, 2.5f},
     2.0f * PI * PI * 2.0f * 0.25f, 0.04f},
    {"Capsule", [] { return Primitives::Capsule(0.5f, 3.0f, 24, 8); }, 25 * 18, 4 * 24 * 8, {0.5f, 1.5f, 0.5f},
     CapsuleVolume(0.5f, 3.0f), 0.02f},
    {"CapsuleShorterThanItsCaps", [] { return Primitives::Capsule(0.5f, 0.6f, 24, 8); }, 25 * 17,
     2 * 24 * 15, {0.5f, 0.5f, 0.5f}, 4.0f / 3.0f * PI * 0.125f, 0.03f},
    // Raised to one band per cap: a square prism with a pyramid at each end.
    {"CapsuleWithTooFewRings", [] { return Primitives::Capsule(0.5f, 2.0f, 4, 0); }, 5 * 4, 16,
     {0.5f, 1.0f, 0.5f}, 2.0f / 3.0f, 1e-5f},
};

// Open, flat surfaces.
const PrimitiveCase kSurfaces[] = {
    {"Plane", [] { return Primitives::Plane(4.0f, 2.0f); }, 4, 2, {2.0f, 0.0f, 1.0f}},
    {"Quad", [] { return Primitives::Quad(3.0f, 1.0f); }, 4, 2, {1.5f, 0.5f, 0.0f}},
};

// Positions rounded to a fine grid, so that seams and poles (split vertices) share one key.
using PointKey = std::tuple<long, long, long>;
// The grid step is 0.0001 units: 0.49999 and 0.50001 both become 5000. Distinct vertices must lie
// further apart than a step, or they would merge.
PointKey Weld(Vector3 p) {
    auto k = [](float v) { return std::lround(v * 1e4f); };
    return {k(p.x), k(p.y), k(p.z)};
}

// Corner 1 of triangle 2 reads indices[7]. Nothing is range-checked here, so callers stay below
// TriangleCount() and 3.
Vector3 Corner(const MeshData& aMesh, std::size_t aTriangle, int aCorner) {
    return aMesh.positions[aMesh.indices[aTriangle * 3 + aCorner]];
}

// Cross(b - a, c - a) points to the side from which a, b, c turn clockwise (left-handed axes).
Vector3 FrontDirection(const MeshData& aMesh, std::size_t aTriangle) {
    // The result is not normalised: its length is twice the triangle's area, which is how a
    // degenerate triangle is noticed.
    Vector3 a = Corner(aMesh, aTriangle, 0);
    return Vector3::Cross(Corner(aMesh, aTriangle, 1) - a, Corner(aMesh, aTriangle, 2) - a);
}

// The alias below is the same type under a second name. GoogleTest groups tests by the name
// written in TEST_P, so the two groups can be instantiated with different tables.
class PrimitivesTest : public testing::TestWithParam<PrimitiveCase> {};
using PrimitiveSolidsTest = PrimitivesTest;

TEST_P(PrimitivesTest, HasOneUnitNormalAndUvPerVertexAndValidTriangles) {
    MeshData mesh = GetParam().make();
    EXPECT_EQ(mesh.positions.size(), GetParam().vertices);
    EXPECT_EQ(mesh.TriangleCount(), GetParam().triangles);
    // These are assertions, unlike the counts above, because the loops below and any use of the
    // indices rely on them.
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.positions.size());
    for (std::size_t i = 0; i < mesh.normals.size(); ++i)
        EXPECT_NEAR(mesh.normals[i].Magnitude(), 1.0f, 1e-5f) << "vertex " << i;
    for (const Vector2& uv : mesh.uvs) {
        EXPECT_GE(uv.x, 0.0f);
        EXPECT_LE(uv.x, 1.0f);
        EXPECT_GE(uv.y, 0.0f);
        EXPECT_LE(uv.y, 1.0f);
    }
}

TEST_P(PrimitivesTest, FillsItsBoundingBoxExactly) {
    MeshData mesh = GetParam().make();
    // Starting from a real vertex rather than zero keeps the origin out of the box; the mesh must
    // have at least one vertex.
    Vector3 low = mesh.positions.front();
    Vector3 high = low;
    for (const Vector3& p : mesh.positions) {
        low = {std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z)};
        high = {std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z)};
    }
    // Checking both ends also checks the centring: a shape of the right size but shifted fails. A
    // half extent of 0 makes a surface flat along that axis.
    Vector3 half = GetParam().halfExtents;
    EXPECT_NEAR(low.x, -half.x, 1e-4f);
    EXPECT_NEAR(low.y, -half.y, 1e-4f);
    EXPECT_NEAR(low.z, -half.z, 1e-4f);
    EXPECT_NEAR(high.x, half.x, 1e-4f);
    EXPECT_NEAR(high.y, half.y, 1e-4f);
    EXPECT_NEAR(high.z, half.z, 1e-4f);
}

TEST_P(PrimitivesTest, EveryTriangleTurnsClockwiseSeenFromTheSideItsNormalsFace) {
    MeshData mesh = GetParam().make();
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
        Vector3 front = FrontDirection(mesh, t);
        // Stops here because a direction cannot be taken from a vector of no length.
        ASSERT_GT(front.Magnitude(), 1e-7f) << "degenerate triangle " << t;
        front = front.Normalized();
        for (int corner = 0; corner < 3; ++corner) {
            Vector3 normal = mesh.normals[mesh.indices[t * 3 + corner]];
            // Allows 60 degrees between facet and vertex normal. The octahedron needs this much:
            // its face direction (1, 1, 1) / sqrt(3) against a corner normal along an axis gives
            // 0.577.
            EXPECT_GT(Vector3::Dot(front, normal), 0.5f) << "triangle " << t << " corner " << corner;
        }
    }
}

// In a closed surface wound one way throughout, every edge is walked once in each direction:
// a flipped triangle walks one twice, a hole leaves one walked once.
TEST_P(PrimitiveSolidsTest, HaveEveryEdgeOnceInEachDirection) {
    MeshData mesh = GetParam().make();
    // Keyed by position, not vertex index: the two sides of a seam use different vertices at one
    // point and would otherwise look like open borders.
    std::map<std::pair<PointKey, PointKey>, int> walks;
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t)
        for (int corner = 0; corner < 3; ++corner)
            ++walks[{Weld(Corner(mesh, t, corner)), Weld(Corner(mesh, t, (corner + 1) % 3))}];
    for (const auto& [edge, count] : walks) {
        EXPECT_EQ(count, 1) << "edge walked " << count << " times the same way";
        auto reverse = walks.find({edge.second, edge.first});
        EXPECT_TRUE(reverse != walks.end() && reverse->second == 1) << "edge without its opposite";
    }
}

// The divergence theorem gives the enclosed volume, positive only when the fronts face outwards.
TEST_P(PrimitiveSolidsTest, EncloseTheirVolumeWithFrontsOutwards) {
    MeshData mesh = GetParam().make();
    // Each triangle forms a tetrahedron with the origin, whose signed volume is a sixth of the
    // triple product. For the unit box each of the 12 triangles adds 0.5 * 0.5 / 3 = 1/12, which
    // sums to 1.
    double volume = 0.0;
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t)
        volume += Vector3::Dot(Corner(mesh, t, 0), Vector3::Cross(Corner(mesh, t, 1), Corner(mesh, t, 2))) / 6.0;
    float expected = GetParam().volume;
    // The floor of 1e-5 leaves room for float rounding even in a row that gives no tolerance.
    EXPECT_NEAR(volume, expected, expected * std::fmax(GetParam().volumeTolerance, 1e-5f));
}

// GoogleTest accepts only letters, digits and underscores here, and no duplicates within a table,
// so the names in the tables must keep to that.
std::string CaseName(const testing::TestParamInfo<PrimitiveCase>& aInfo) { return aInfo.param.name; }
// The prefix must differ between the two instantiations of one suite.
INSTANTIATE_TEST_SUITE_P(Solids, PrimitivesTest, testing::ValuesIn(kSolids), CaseName);
INSTANTIATE_TEST_SUITE_P(Surfaces, PrimitivesTest, testing::ValuesIn(kSurfaces), CaseName);
INSTANTIATE_TEST_SUITE_P(Solids, PrimitiveSolidsTest, testing::ValuesIn(kSolids), CaseName);

// Smooth shapes: each vertex normal is the surface's true normal at that point.
TEST(PrimitivesNormalsTest, SmoothShapesCarryTheirSurfaceNormals) {
    struct Case {
        const char* name;
        MeshData mesh;
        // Computes the exact normal from a point on the surface.
        std::function<Vector3(Vector3)> surfaceNormal;
    };
    // Shared by the torus and its formula. The point (2.5, 0, 0) has its nearest ring point at (2,
    // 0, 0), so the normal is (1, 0, 0).
    const float major = 2.0f;
    // Follows from the capsule's arguments below, 3.0 / 2 - 0.5, and must change with them.
    const float halfStraight = 1.0f;
    Case cases[] = {
        {"sphere", Primitives::Sphere(1.5f), [](Vector3 p) { return p.Normalized(); }},
        {"torus", Primitives::Torus(major, 0.5f),
         [major](Vector3 p) { return (p - Vector3(p.x, 0.0f, p.z).Normalized() * major).Normalized(); }},
        {"capsule", Primitives::Capsule(0.5f, 3.0f),
         [halfStraight](Vector3 p) {
             // Clamping finds the nearest point of the axis segment: at y 0.4 the normal is
             // horizontal, at y 1.3 it points away from the cap centre at y 1.
             return (p - Vector3(0.0f, Mathf::Clamp(p.y, -halfStraight, halfStraight), 0.0f)).Normalized();
         }},
    };
    for (const Case& c : cases)
        for (std::size_t i = 0; i < c.mesh.positions.size(); ++i) {
            Vector3 expected = c.surfaceNormal(c.mesh.positions[i]);
            // A dot product of 0.9999 allows about 0.8 degrees.
            EXPECT_GT(Vector3::Dot(c.mesh.normals[i], expected), 0.9999f) << c.name << " vertex " << i;
        }
}

TEST(PrimitivesNormalsTest, FlatShapesFaceTheirDocumentedWay) {
    struct Case {
        const char* name;
        MeshData mesh;
        Vector3 facing;
    };
    Case cases[] = {{"plane", Primitives::Plane(), Vector3::Up()}, {"quad", Primitives::Quad(), -Vector3::Forward()}};
    for (const Case& c : cases) {
        // Normals and index order are checked separately, since either can be wrong alone: shading
        // depends on the first, back-face culling on the second.
        for (const Vector3& normal : c.mesh.normals) EXPECT_EQ(normal, c.facing) << c.name;
        for (std::size_t t = 0; t < c.mesh.TriangleCount(); ++t)
            EXPECT_GT(Vector3::Dot(FrontDirection(c.mesh, t), c.facing), 0.0f) << c.name << " triangle " << t;
    }
}

} // namespace
} // namespace Engine
