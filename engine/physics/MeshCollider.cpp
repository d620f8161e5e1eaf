/*
 * Checks a triangle mesh and hands it to Bullet as a static triangle shape without copying its
 * arrays. SetMesh keeps the mesh and reports a shape change; CreateShape later wraps its arrays in
 * _triangles, which the shape reads for as long as it lives.
 */
#include "engine/physics/MeshCollider.h"

#include <fmt/format.h>

#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/scene/FieldList.h"

namespace Engine {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Bullet reads mesh positions as packed floats");

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
    // The shape reads the triangle arrays: it goes first.
    ReleaseShape();
}

void MeshCollider::Fields(FieldList<MeshCollider>& aFields) { aFields.Inherit<Collider>(); }

void MeshCollider::SetMesh(std::shared_ptr<const MeshData> aMesh) {
    if (aMesh) {
        const std::size_t count = aMesh->positions.size();
        if (aMesh->indices.size() % 3 != 0) {
            Log::Error(fmt::format("MeshCollider: the mesh has {} indices, not whole triangles; mesh refused",
                                   aMesh->indices.size()),
                       this);
            aMesh = nullptr;
        } else {
            // With 4 positions the indices 0 to 3 pass and 4 is refused. Bullet does not check
            // them itself and would read past the array.
            for (std::uint32_t index : aMesh->indices)
                if (index >= count) {
                    Log::Error(fmt::format("MeshCollider: index {} points past the mesh's {} positions; mesh refused",
                                           index, count),
                               this);
                    aMesh = nullptr;
                    break;
                }
        }
    }
    _mesh = std::move(aMesh);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vector3 aScale) {
    // RebuildShape has already freed the old shape, so nothing reads these arrays any more.
    _triangles.reset();
    // Without a shape the collider gets no Bullet object and no place in a body's compound.
    if (!_mesh || _mesh->Empty()) return nullptr;
    // Bullet only reads through these pointers; the mesh stays alive with the collider.
    auto* indices = reinterpret_cast<int*>(const_cast<std::uint32_t*>(_mesh->indices.data()));
    auto* positions = reinterpret_cast<btScalar*>(const_cast<Vector3*>(_mesh->positions.data()));
    _triangles = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(_mesh->TriangleCount()), indices, static_cast<int>(3 * sizeof(std::uint32_t)),
        static_cast<int>(_mesh->positions.size()), positions, static_cast<int>(sizeof(Vector3)));
    // The flag asks for quantized bounds in the triangle tree, which take less memory.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(_triangles.get(), true);
    if (!(aScale == Vector3::One())) shape->setLocalScaling(ToBullet(aScale));
    return shape;
}

} // namespace Engine
