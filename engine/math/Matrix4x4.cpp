/*
 * Builds and applies 4x4 transforms for column vectors: the matrix stands on the left and
 * translation sits in the last column. In a product the right-hand matrix therefore acts first.
 * The factories fill entries through At(row, column), and both products read them the same way.
 * Points go in with w = 1 and directions with w = 0, which decides whether translation affects
 * them. Projections map the view volume to -1 to 1 on each axis.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

Matrix4x4 Matrix4x4::Identity() {
    Matrix4x4 r;
    r.m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r = Identity();
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    // The formulas below hold for a unit quaternion only; another length would distort the result
    // instead of purely rotating.
    q = q.Normalized();
    Matrix4x4 r = Identity();
    r.At(0, 0) = 1 - 2 * (q.y * q.y + q.z * q.z);
    r.At(0, 1) = 2 * (q.x * q.y - q.w * q.z);
    r.At(0, 2) = 2 * (q.x * q.z + q.w * q.y);
    r.At(1, 0) = 2 * (q.x * q.y + q.w * q.z);
    r.At(1, 1) = 1 - 2 * (q.x * q.x + q.z * q.z);
    r.At(1, 2) = 2 * (q.y * q.z - q.w * q.x);
    r.At(2, 0) = 2 * (q.x * q.z - q.w * q.y);
    r.At(2, 1) = 2 * (q.y * q.z + q.w * q.x);
    r.At(2, 2) = 1 - 2 * (q.x * q.x + q.y * q.y);
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r = Identity();
    r.At(0, 0) = s.x;
    r.At(1, 1) = s.y;
    r.At(2, 2) = s.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    // Gives Translate * Rotate * Scale without the two products: scaling on the right multiplies
    // whole columns, and the translation just fills the last one. A point is scaled, then rotated,
    // then moved: with scale 2, no rotation and a move of 1 along x, x = 3 becomes 7.
    Matrix4x4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        r.At(row, 0) *= s.x;
        r.At(row, 1) *= s.y;
        r.At(row, 2) *= s.z;
    }
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float aFovYDegrees, float aAspect, float aNear, float aFar) {
    // The cotangent of half the vertical angle: 90 degrees gives 1. The angle must lie between 0
    // and 180, the aspect must not be 0, and near and far must differ.
    float f = 1.0f / std::tan(aFovYDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    r.At(0, 0) = f / aAspect;
    r.At(1, 1) = f;
    // Depth runs from -1 at near to 1 at far after the divide by w. With near 1 and far 3 these
    // entries are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
    r.At(2, 2) = (aFar + aNear) / (aFar - aNear);
    r.At(2, 3) = -2.0f * aFar * aNear / (aFar - aNear);
    // Copies z into w, so the divide shrinks distant points and the view looks along positive z.
    r.At(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Orthographic(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 o = Identity();
    // Each axis is scaled to a length of 2 and then shifted to center on 0. For l = 0 and r = 800
    // the scale is 0.0025 and the offset -1, so x = 800 lands on 1. The two bounds of an axis must
    // differ.
    o.At(0, 0) = 2.0f / (r - l);
    o.At(1, 1) = 2.0f / (t - b);
    o.At(2, 2) = 2.0f / (f - n);
    o.At(0, 3) = -(r + l) / (r - l);
    o.At(1, 3) = -(t + b) / (t - b);
    o.At(2, 3) = -(f + n) / (f - n);
    return o;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    // A separate result keeps both operands intact while they are read, so a matrix can be
    // multiplied by itself.
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
            r.At(row, c) = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z + At(0, 3) * v.w,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z + At(1, 3) * v.w,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z + At(2, 3) * v.w,
            At(3, 0) * v.x + At(3, 1) * v.y + At(3, 2) * v.z + At(3, 3) * v.w};
}

// Drops w without dividing, which is right only while the last row is 0, 0, 0, 1; points through
// Perspective need MultiplyPointProjective.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const { return (*this * Vector4(p, 1.0f)).XYZ(); }

// With w = 0 the last column drops out, so directions rotate and scale but do not move.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const { return (*this * Vector4(v, 0.0f)).XYZ(); }

Vector3 Matrix4x4::MultiplyPointProjective(Vector3 p) const {
    Vector4 r = *this * Vector4(p, 1.0f);
    // Perspective yields w = 0 for points with z = 0; they come back undivided. A negative w is
    // still divided by, which flips the signs of x and y for points behind the view.
    if (r.w == 0.0f) return r.XYZ();
    return r.XYZ() / r.w;
}

Matrix4x4 Matrix4x4::Transposed() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.At(row, c) = At(c, row);
    return r;
}

Matrix4x4 Matrix4x4::Inverse() const {
    const auto& a = m;
    std::array<float, 16> inv{};
    // Inverse by cofactors: each entry is the signed determinant of the 3x3 block left after
    // removing one row and one column, stored transposed. The indices work for row or column
    // storage alike, because the inverse of a transpose is the transpose of the inverse.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses four cofactors from above to expand the determinant, so it has to follow them.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // Too close to singular to divide by: the caller gets a default-constructed matrix and no
    // other signal. The limit is absolute, and a uniform scale enters the determinant cubed: 0.001
    // gives 1e-9 and is still inverted.
    if (std::fabs(det) < 1e-20f) return r;
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * invDet;
    return r;
}

} // namespace Engine
