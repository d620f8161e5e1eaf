/*
 * Supplies a Bullet box for the collider, built from the stored size and the object's scale, while
 * accepted changes to a field ask the base for a new shape.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/scene/FieldList.h"

namespace Engine {

void BoxCollider::Fields(FieldList<BoxCollider>& aFields) {
    aFields.Inherit<Collider>().Add("center", &BoxCollider::_center).Add("size", &BoxCollider::_size);
}

void BoxCollider::SetCenter(Vector3 aCenter) {
    if (!_finite.Accept(aCenter, 0, "center", this)) return;
    _center = aCenter;
    ShapeChanged();
}

// A rejected size leaves both the field and the current shape as they were.
void BoxCollider::SetSize(Vector3 aSize) {
    if (!_finite.Accept(aSize, 1, "size", this)) return;
    _size = aSize;
    ShapeChanged();
}

// Bullet takes half extents: a size of 2 at scale 3 gives 3.
std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vector3 aScale) {
    Vector3 half{PositiveSize(_size.x * aScale.x, "size.x") * 0.5f, PositiveSize(_size.y * aScale.y, "size.y") * 0.5f,
                 PositiveSize(_size.z * aScale.z, "size.z") * 0.5f};
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    // Bullet keeps the margin inside the box; thin boxes need a thinner one.
    float smallest = std::min({half.x, half.y, half.z});
    // With a smallest half extent of 0.02 the margin is at most 0.01.
    box->setMargin(std::min(box->getMargin(), smallest * 0.5f));
    return box;
}

} // namespace Engine
