#pragma once
// A sphere of `radius` centred at `center` in the object's local space; the largest scale axis
// scales the radius.
#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
public:
    static void Fields(FieldList<SphereCollider>& aFields);

    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 aCenter);
    float Radius() const { return _radius; }
    void SetRadius(float aRadius);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 aScale) override;
    Vector3 LocalCenter() const override { return _center; }

private:
    Vector3 _center;
    float _radius = 0.5f;
};

} // namespace Engine
