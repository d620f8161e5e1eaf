#pragma once
// A triangle mesh in GPU memory: owns its vertex array, vertex buffer and index buffer.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/geometry/MeshData.h"

namespace Engine {

class GpuMesh {
public:
    // An empty mesh, which draws nothing.
    GpuMesh() = default;
    // Copies positions and normals into buffers of the current GL context. Data that does not
    // hold together gives an empty mesh and an error naming aName and the fault.
    static GpuMesh Upload(const MeshData& aData, std::string_view aName);
    // What is wrong with aData for drawing, or an empty string when nothing is.
    static std::string Validate(const MeshData& aData);

    ~GpuMesh();
    GpuMesh(GpuMesh&& aOther) noexcept;
    GpuMesh& operator=(GpuMesh&& aOther) noexcept;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    bool Empty() const { return _indexCount == 0; }
    std::int32_t IndexCount() const { return _indexCount; }
    unsigned int VertexArray() const { return _vertexArray; }

private:
    void Release();

    unsigned int _vertexArray = 0;
    unsigned int _vertexBuffer = 0;
    unsigned int _indexBuffer = 0;
    std::int32_t _indexCount = 0;
};

} // namespace Engine
