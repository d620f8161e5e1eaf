/*
 * Supplies a Bullet capsule along the chosen axis: the setters store a value and mark the shape as
 * changed, and CreateShape later combines the stored fields with the object's scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "engine/scene/FieldList.h"

namespace Engine {

void CapsuleCollider::Fields(FieldList<CapsuleCollider>& aFields) {
    aFields.Inherit<Collider>()
        .Add("center", &CapsuleCollider::_center)
        .Add("radius", &CapsuleCollider::_radius)
        .Add("height", &CapsuleCollider::_height)
        .Add("direction", &CapsuleCollider::_direction);
}

// A rejected value returns before the field is touched, so no rebuild is asked for.
void CapsuleCollider::SetCenter(Vector3 aCenter) {
    if (!_finite.Accept(aCenter, 0, "center", this)) return;
    _center = aCenter;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float aRadius) {
    if (!_finite.Accept(aRadius, 1, "radius", this)) return;
    _radius = aRadius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float aHeight) {
    if (!_finite.Accept(aHeight, 2, "height", this)) return;
    _height = aHeight;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection aDirection) {
    _direction = aDirection;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vector3 aScale) {
    // The axis scale stretches the length; the larger of the other two widens the radius.
    float along = aScale.y;
    // A capsule's cross-section stays round, so uneven scale across it cannot be followed exactly.
    float across = std::max(aScale.x, aScale.z);
    if (_direction == CapsuleDirection::X) {
        along = aScale.x;
        across = std::max(aScale.y, aScale.z);
    } else if (_direction == CapsuleDirection::Z) {
        along = aScale.z;
        across = std::max(aScale.x, aScale.y);
    }
    // Radius 0.5 and height 2 leave a straight part of 1. Doubling only the scale across the axis
    // makes the radius 1 and the straight part 0, which is a sphere; a still larger radius makes
    // the capsule taller than its height asks for.
    float radius = PositiveSize(_radius * across, "radius");
    // Bullet measures the straight part between the two cap centres.
    float straight = std::max(PositiveSize(_height * along, "height") - 2.0f * radius, 0.0f);
    switch (_direction) {
    case CapsuleDirection::X: return std::make_unique<btCapsuleShapeX>(radius, straight);
    case CapsuleDirection::Z: return std::make_unique<btCapsuleShapeZ>(radius, straight);
    case CapsuleDirection::Y: break;
    }
    return std::make_unique<btCapsuleShape>(radius, straight);
}

} // namespace Engine
