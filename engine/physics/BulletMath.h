#pragma once
// Conversions between the engine's maths types and Bullet's. Both use the same component order and
// the same rotation algebra, so values carry over one to one.
#include <LinearMath/btTransform.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

inline btVector3 ToBullet(Vector3 aVector) { return {aVector.x, aVector.y, aVector.z}; }
inline btQuaternion ToBullet(Quaternion aRotation) { return {aRotation.x, aRotation.y, aRotation.z, aRotation.w}; }
inline btTransform ToBullet(Vector3 aPosition, Quaternion aRotation) {
    return btTransform(ToBullet(aRotation), ToBullet(aPosition));
}

inline Vector3 FromBullet(const btVector3& aVector) { return {aVector.x(), aVector.y(), aVector.z()}; }
inline Quaternion FromBullet(const btQuaternion& aRotation) {
    return {aRotation.x(), aRotation.y(), aRotation.z(), aRotation.w()};
}

} // namespace Engine
