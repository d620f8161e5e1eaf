/*
 * Turns mesh data into a vertex array with one interleaved vertex buffer and a 32-bit index
 * buffer, and owns those GL names until they are released. Upload runs Validate first, so rejected
 * data creates nothing in GL. Moving zeroes the source, and Release takes a zero vertex array to
 * mean there is nothing to free, so a set of names is deleted once. A GL context must be current
 * for Upload and whenever a filled mesh is destroyed or assigned over.
 */
#include "engine/render/GpuMesh.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// Interleaved vertex layout: attribute 0 is the position, 1 the normal.
struct Vertex {
    Vector3 position;
    Vector3 normal;
};

} // namespace

std::string GpuMesh::Validate(const MeshData& aData) {
    // Tested first because a count of zero would pass the multiple-of-three test below.
    if (aData.indices.empty()) return "it has no triangles";
    if (aData.indices.size() % 3 != 0)
        return fmt::format("{} indices do not make whole triangles", aData.indices.size());
    // Upload reads both arrays with one index, so equal sizes keep it in bounds.
    if (aData.normals.size() != aData.positions.size())
        return fmt::format("{} normals for {} positions", aData.normals.size(), aData.positions.size());
    // The count is later narrowed to 32 bits and given to GL as a GLsizei.
    if (aData.indices.size() > static_cast<std::size_t>(std::numeric_limits<GLsizei>::max()))
        return fmt::format("{} indices are more than one draw call takes", aData.indices.size());
    // With 4 positions the last good index is 3. With no positions the very first index fails, so
    // an empty vertex array never gets past here.
    for (std::size_t i = 0; i < aData.indices.size(); ++i)
        if (aData.indices[i] >= aData.positions.size())
            return fmt::format("index {} (at {}) is past the {} vertices", aData.indices[i], i, aData.positions.size());
    return {};
}

GpuMesh GpuMesh::Upload(const MeshData& aData, std::string_view aName) {
    std::string problem = Validate(aData);
    if (!problem.empty()) {
        Log::Error(fmt::format("Mesh '{}' cannot be uploaded: {}", aName, problem));
        return {};
    }
    std::vector<Vertex> vertices(aData.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) vertices[i] = {aData.positions[i], aData.normals[i]};

    GpuMesh mesh;
    glGenVertexArrays(1, &mesh._vertexArray);
    glGenBuffers(1, &mesh._vertexBuffer);
    glGenBuffers(1, &mesh._indexBuffer);
    // Bound before the attribute calls, which record into the bound vertex array.
    glBindVertexArray(mesh._vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh._vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Also records the buffer now bound to GL_ARRAY_BUFFER, which is why that binding can be
    // cleared at the end.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    // The index buffer binding is part of the vertex array's state.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh._indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(aData.indices.size() * sizeof(std::uint32_t)),
                 aData.indices.data(), GL_STATIC_DRAW);
    // Unbound first, so that a later index buffer binding elsewhere cannot replace this mesh's
    // own.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    mesh._indexCount = static_cast<std::int32_t>(aData.indices.size());
    return mesh;
}

GpuMesh::~GpuMesh() { Release(); }

GpuMesh::GpuMesh(GpuMesh&& aOther) noexcept
    : _vertexArray(std::exchange(aOther._vertexArray, 0)),
      _vertexBuffer(std::exchange(aOther._vertexBuffer, 0)),
      _indexBuffer(std::exchange(aOther._indexBuffer, 0)),
      _indexCount(std::exchange(aOther._indexCount, 0)) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& aOther) noexcept {
    // Without this test a self-move would release the mesh it is meant to keep.
    if (this != &aOther) {
        Release();
        _vertexArray = std::exchange(aOther._vertexArray, 0);
        _vertexBuffer = std::exchange(aOther._vertexBuffer, 0);
        _indexBuffer = std::exchange(aOther._indexBuffer, 0);
        _indexCount = std::exchange(aOther._indexCount, 0);
    }
    return *this;
}

void GpuMesh::Release() {
    if (_vertexArray == 0) return;
    glDeleteBuffers(1, &_indexBuffer);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteVertexArrays(1, &_vertexArray);
    // Makes a second call do nothing.
    _vertexArray = _vertexBuffer = _indexBuffer = 0;
    _indexCount = 0;
}

} // namespace Engine
