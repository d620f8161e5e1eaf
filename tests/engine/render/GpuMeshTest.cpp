/*
 * Checks how GpuMesh treats sound and broken data: Validate returns an empty string for a usable
 * mesh and a message naming the fault otherwise, and Upload turns such a fault into a logged error
 * and an empty mesh. The broken meshes start as the valid Triangle with one thing changed, so the
 * message must come from that change.
 */
#include "engine/render/GpuMesh.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/geometry/Primitives.h"
#include "tests/engine/render/LogCapture.h"

namespace Engine {
namespace {

using testing::HasSubstr;

MeshData Triangle() {
    MeshData mesh;
    mesh.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    mesh.indices = {0, 1, 2};
    return mesh;
}

TEST(GpuMeshTest, ValidateAcceptsWellFormedMeshes) {
    EXPECT_EQ(GpuMesh::Validate(Triangle()), "");
    EXPECT_EQ(GpuMesh::Validate(Primitives::Capsule()), "");
}

TEST(GpuMeshTest, ValidateNamesWhatIsWrong) {
    struct Case {
        const char* fault;
        void (*damage)(MeshData&);
        const char* message;
    };
    // The index case uses the boundary: with three vertices the last valid index is 2, so 3 is the
    // first to be refused.
    const Case cases[] = {
        {"no triangles", [](MeshData& m) { m.indices.clear(); }, "no triangles"},
        {"partial triangle", [](MeshData& m) { m.indices.push_back(0); }, "4 indices do not make whole triangles"},
        {"missing normal", [](MeshData& m) { m.normals.pop_back(); }, "2 normals for 3 positions"},
        {"index out of range", [](MeshData& m) { m.indices[1] = 3; }, "index 3 (at 1) is past the 3 vertices"},
    };
    for (const Case& c : cases) {
        // A fresh triangle per case keeps one case's damage out of the next.
        MeshData mesh = Triangle();
        c.damage(mesh);
        EXPECT_THAT(GpuMesh::Validate(mesh), HasSubstr(c.message)) << c.fault;
    }
}

// Needs no GL context: broken data is refused before anything reaches the GPU.
TEST(GpuMeshTest, UploadOfBrokenDataGivesAnEmptyMeshAndNamesIt) {
    LogCapture log;
    MeshData mesh = Triangle();
    mesh.indices[2] = 7;
    GpuMesh uploaded = GpuMesh::Upload(mesh, "ramp");
    EXPECT_TRUE(uploaded.Empty());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("'ramp'"));
    EXPECT_THAT(log.Errors()[0], HasSubstr("index 7"));
}

} // namespace
} // namespace Engine
