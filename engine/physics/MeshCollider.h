#pragma once
// A triangle mesh in the object's local space (the road, for example), handed over at run time.
// It collides as static or kinematic geometry only: on a simulated body it is left out of the
// body's shape (with a warning).
#include <memory>

#include "engine/geometry/MeshData.h"
#include "engine/physics/Collider.h"

class btTriangleIndexVertexArray;

namespace Engine {

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    static void Fields(FieldList<MeshCollider>& aFields);

    // Null or empty leaves the collider without a shape. A mesh whose indices point past its
    // positions is refused with an error.
    void SetMesh(std::shared_ptr<const MeshData> aMesh);
    const std::shared_ptr<const MeshData>& Mesh() const { return _mesh; }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 aScale) override;
    bool SupportsDynamicBody() const override { return false; }

private:
    std::shared_ptr<const MeshData> _mesh;
    std::unique_ptr<btTriangleIndexVertexArray> _triangles;  // Bullet's view of _mesh
};

} // namespace Engine
