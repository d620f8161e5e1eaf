#pragma once
#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"

namespace Engine {

// Column-major 4x4 matrix acting on column vectors (the layout OpenGL uploads as is).
struct Matrix4x4 {
    std::array<float, 16> m{};  // m[column * 4 + row]

    float& At(int aRow, int aColumn) { return m[aColumn * 4 + aRow]; }
    float At(int aRow, int aColumn) const { return m[aColumn * 4 + aRow]; }

    static Matrix4x4 Identity();
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    // Left-handed perspective looking along +z; clip depth in [-1, 1].
    static Matrix4x4 Perspective(float aFovYDegrees, float aAspect, float aNear, float aFar);
    // Left-handed orthographic projection of the box [l, r] x [b, t] x [n, f].
    static Matrix4x4 Orthographic(float l, float r, float b, float t, float n, float f);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    // Affine transform of a point (w = 1) and of a direction (w = 0).
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    // Point transform with the perspective divide.
    Vector3 MultiplyPointProjective(Vector3 p) const;
    // General inverse; a singular matrix returns all zeros.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transposed() const;
    const float* Data() const { return m.data(); }
};

} // namespace Engine
