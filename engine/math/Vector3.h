/*
 * Supplies the three-component vector arithmetic that the rotation and matrix code builds on.
 * Operations return new values except the compound assignments, which change the vector in place.
 * Those that divide by a length test it first, so zero vectors do not produce NaN.
 */
#pragma once
#include <cmath>

#include "engine/math/Vector2.h"

namespace Engine {

// +x right, +y up, +z forward (left-handed).
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float aX, float aY, float aZ) : x(aX), y(aY), z(aZ) {}
    // Not explicit, so a Vector2 converts silently to a Vector3 with z = 0.
    constexpr Vector3(Vector2 aXY, float aZ = 0.0f) : x(aXY.x), y(aXY.y), z(aZ) {}

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 XY() const { return {x, y}; }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        float m = Magnitude();
        // Vectors no longer than 1e-5 become zero, and callers such as Quaternion::AngleAxis test
        // for that result to detect a missing direction.
        return m > 1e-5f ? *this / m : Zero();
    }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: Right x Up is Forward, and Up x Forward is Right.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return a + (b - a) * t;
    }
    static Vector3 MoveTowards(Vector3 aCurrent, Vector3 aTarget, float aMaxDelta) {
        Vector3 d = aTarget - aCurrent;
        float m = d.Magnitude();
        // Returning the target itself avoids overshoot and rounding drift, so a caller can compare
        // for arrival. From 0 to 10 along x with a step of 3 the result is 3; from 8 it is 10. The
        // zero test prevents a division by zero when the step is negative.
        if (m <= aMaxDelta || m == 0.0f) return aTarget;
        return aCurrent + d / m * aMaxDelta;
    }
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 aNormal) {
        float sq = aNormal.SqrMagnitude();
        if (sq < 1e-12f) return v;
        // Dividing by the squared length lets the normal have any usable length: (1, 1, 0) with
        // normal (0, 2, 0) subtracts half the normal and gives (1, 0, 0).
        return v - aNormal * (Dot(v, aNormal) / sq);
    }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

} // namespace Engine
