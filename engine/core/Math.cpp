/*
 * Converts between Euler degrees, quaternions and directions, and steps or blends angles and
 * points. QuatToEuler undoes EulerToQuat by reading the matrix that its y * x * z product yields,
 * so the two must change together. Zero-length axes and parallel directions take fallback branches
 * before a division or normalise could yield NaN.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace pa {

Quat EulerToQuat(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, kRight);
    const Quat qy = glm::angleAxis(r.y, kUp);
    const Quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;
}

namespace {
float Positive(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Rounding noise just below zero would otherwise read as almost a full turn: -0.0001 becomes
    // 359.9999 above, then 0 here.
    if (d >= 359.9995f) d = 0.0f;
    return d;
}
} // namespace

Vec3 QuatToEuler(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    // Rotation matrix of q = Ry * Rx * Rz; read the angles back from its entries.
    const glm::mat3 m = glm::mat3_cast(q);
    // glm is column-major: m[col][row].
    const float sinX = -m[2][1];
    float x, y, z;
    if (std::fabs(sinX) < 0.99999f) {
        x = std::asin(glm::clamp(sinX, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: x is +-90 degrees; fold z into y.
        x = sinX > 0.0f ? glm::half_pi<float>() : -glm::half_pi<float>();
        // With z taken as 0 the first column is (cos y, 0, -sin y), which gives y alone.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Positive(glm::degrees(x)), Positive(glm::degrees(y)), Positive(glm::degrees(z))};
}

Quat AngleAxis(float angleDegrees, const Vec3& axis) {
    // No axis, no turn: normalising a zero vector would give NaN and spread it to the transform.
    const float length = glm::length(axis);
    // The negated test also catches a NaN length.
    if (!(length > 1e-12f)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(glm::radians(angleDegrees), axis / length);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    // An up parallel to forward gives no right vector; world up stands in unless forward is itself
    // near vertical.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.y) < 0.9f ? kUp : kRight, f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float WrapAngle(float degrees) {
    float d = std::fmod(degrees + 180.0f, 360.0f);
    // fmod keeps the sign, so -190 gives -10, then 350, then 170; including 0 here sends -180 to
    // 180.
    if (d <= 0.0f) d += 360.0f;
    return d - 180.0f;
}

float DeltaAngle(float a, float b) {
    return WrapAngle(b - a);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDistance || len < 1e-9f) return target;
    return current + d / len * maxDistance;
}

bool Approximately(float a, float b) {
    // The relative part takes over above magnitude 10: near 1000 the tolerance is 0.001, near 1 it
    // stays 0.00001.
    return std::fabs(a - b) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}

Vec3 SlerpPosition(const Vec3& a, const Vec3& b, float t) {
    constexpr float kTiny = 1e-6f;
    const float la = glm::length(a);
    const float lb = glm::length(b);
    if (la < kTiny || lb < kTiny) return a + (b - a) * t;
    const Vec3 da = a / la;
    const Vec3 db = b / lb;
    const float cosAngle = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
    // The part of db at right angles to da; once normalised, it spans the plane of the turn
    // together with da.
    Vec3 side = db - da * cosAngle;
    if (glm::length(side) < kTiny) {
        if (cosAngle > 0.0f) return da * Lerp(la, lb, t);
        // Opposite directions: turn about any axis at right angles to them.
        side = glm::cross(da, std::abs(da.y) < 0.9f ? kUp : kRight);
    }
    side = glm::normalize(side);
    const float angle = std::acos(cosAngle) * t;
    return (da * std::cos(angle) + side * std::sin(angle)) * Lerp(la, lb, t);
}

} // namespace pa
