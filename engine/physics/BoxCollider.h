#pragma once
// A box of `size` centred at `center`, both in the object's local space.
#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
public:
    static void Fields(FieldList<BoxCollider>& aFields);

    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 aCenter);
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 aSize);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 aScale) override;
    Vector3 LocalCenter() const override { return _center; }

private:
    Vector3 _center;
    Vector3 _size = Vector3::One();
};

} // namespace Engine
