#pragma once
// Whether every component of a value is a finite number (no NaN, no infinity).
#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

inline bool IsFinite(float aValue) { return std::isfinite(aValue); }
inline bool IsFinite(Vector2 aValue) { return IsFinite(aValue.x) && IsFinite(aValue.y); }
inline bool IsFinite(Vector3 aValue) { return IsFinite(aValue.x) && IsFinite(aValue.y) && IsFinite(aValue.z); }
inline bool IsFinite(Quaternion aValue) {
    return IsFinite(aValue.x) && IsFinite(aValue.y) && IsFinite(aValue.z) && IsFinite(aValue.w);
}
inline bool IsFinite(Color aValue) {
    return IsFinite(aValue.r) && IsFinite(aValue.g) && IsFinite(aValue.b) && IsFinite(aValue.a);
}

} // namespace Engine
