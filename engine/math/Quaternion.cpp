/*
 * Builds, blends and takes apart rotations stored as quaternions. Euler and AngleAxis share the
 * half-angle formula in AxisRotation, while LookRotation falls back on FromToRotation, and that on
 * AngleAxis, when the input leaves an axis undefined. A near-zero axis, forward or quaternion
 * gives identity instead of a division by zero. Since q and -q are the same rotation, the blends
 * and Angle settle the sign of the dot product before using it.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {

// The axis must already have unit length; otherwise the result is not a unit quaternion.
Quaternion AxisRotation(float aRadians, float ax, float ay, float az) {
    float s = std::sin(aRadians * 0.5f);
    return {ax * s, ay * s, az * s, std::cos(aRadians * 0.5f)};
}

float Wrap360(float aDegrees) {
    float d = std::fmod(aDegrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // A tiny negative such as -1e-9 plus 360 rounds to exactly 360, which is outside [0, 360).
    if (d >= 360.0f) d -= 360.0f;
    return d + 0.0f;  // -0 reads as 0
}

} // namespace

Quaternion Quaternion::Euler(float aX, float aY, float aZ) {
    Quaternion qx = AxisRotation(aX * Mathf::Deg2Rad, 1, 0, 0);
    Quaternion qy = AxisRotation(aY * Mathf::Deg2Rad, 0, 1, 0);
    Quaternion qz = AxisRotation(aZ * Mathf::Deg2Rad, 0, 0, 1);
    // The rightmost factor acts on a vector first. EulerAngles is derived for this same order, so
    // the two must change together.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float aDegrees, Vector3 aAxis) {
    Vector3 n = aAxis.Normalized();
    if (n.SqrMagnitude() == 0.0f) return Identity();
    return AxisRotation(aDegrees * Mathf::Deg2Rad, n.x, n.y, n.z);
}

Vector3 Quaternion::EulerAngles() const {
    Quaternion q = Normalized();
    // Rotation matrix elements of R = Ry * Rx * Rz.
    float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float m02 = 2 * (q.x * q.z + q.w * q.y);
    float m10 = 2 * (q.x * q.y + q.w * q.z);
    float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    float m20 = 2 * (q.x * q.z - q.w * q.y);
    float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);

    // m12 is -sin(x). Rounding can push it just past 1, where asin would return NaN.
    float sinX = std::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey;
    float ez;
    // Both arguments of each atan2 carry a factor cos(x), which cancels while it is clearly above
    // zero. Near x = 90 it vanishes and just y - z can be recovered: Euler(90, 30, 10) reads back
    // as about (90, 20, 0).
    if (std::fabs(sinX) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: roll folds into yaw.
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::LookRotation(Vector3 aForward, Vector3 aUp) {
    Vector3 f = aForward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Identity();
    Vector3 r = Vector3::Cross(aUp, f);
    // An up vector that is zero or parallel to the forward gives no right axis, so the shortest
    // turn from +z is used.
    if (r.SqrMagnitude() < 1e-10f) return FromToRotation(Vector3::Forward(), f);
    r = r.Normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times a component known to be large, so s stays well away from
    // zero. Looking along -z gives the diagonal (-1, 1, -1) and trace -1, so the m11 branch runs
    // with s = 4 and y = 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 aFrom, Vector3 aTo) {
    Vector3 a = aFrom.Normalized();
    Vector3 b = aTo.Normalized();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return Identity();
    // For opposite directions the cross product and 1 + d both vanish, so a half turn about some
    // perpendicular axis is used. Right serves unless the direction lies along x itself, where Up
    // takes over.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), which are in the ratio of
    // the half angle's sine and cosine; normalizing finishes the job without trigonometry.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosTheta = Dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter way round.
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float wa;
    float wb;
    // For nearly equal rotations sin(theta) approaches zero, so linear weights replace the
    // division.
    if (cosTheta > 0.9995f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        float theta = std::acos(std::min(cosTheta, 1.0f));
        float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    // The dot product is the cosine of half the angle, hence the doubling. Differences below about
    // 0.16 degrees read as exactly 0.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

} // namespace Engine
