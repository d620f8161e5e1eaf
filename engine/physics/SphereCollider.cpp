/*
 * Holds a sphere's centre and radius and builds its Bullet shape on request; each setter stores a
 * value only once the finite check accepts it, then calls ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "engine/scene/FieldList.h"

namespace Engine {

void SphereCollider::Fields(FieldList<SphereCollider>& aFields) {
    aFields.Inherit<Collider>().Add("center", &SphereCollider::_center).Add("radius", &SphereCollider::_radius);
}

void SphereCollider::SetCenter(Vector3 aCenter) {
    if (!_finite.Accept(aCenter, 0, "center", this)) return;
    _center = aCenter;
    ShapeChanged();
}

void SphereCollider::SetRadius(float aRadius) {
    if (!_finite.Accept(aRadius, 1, "radius", this)) return;
    _radius = aRadius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vector3 aScale) {
    // With a radius of 0.5, scale (1, 3, 2) gives 0.5 * 3 = 1.5.
    float scale = std::max({aScale.x, aScale.y, aScale.z});
    return std::make_unique<btSphereShape>(PositiveSize(_radius * scale, "radius"));
}

} // namespace Engine
