#pragma once

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace pa {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
/// Colour as four floats from 0 to 1 (r, g, b, a).
using Color = glm::vec4;

// World axes: +x right, +y up, +z forward. Euler angles are degrees, applied z first, then x,
// then y (q = qy * qx * qz), so yaw about y is the outermost turn.
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

/// Rotation of the given Euler angles in degrees.
Quat EulerToQuat(const Vec3& degrees);

/// Euler angles in degrees, each in [0, 360), of a rotation (the inverse of EulerToQuat).
Vec3 QuatToEuler(const Quat& q);

/// Rotation of angleDegrees about axis (any length; no rotation when it has none).
Quat AngleAxis(float angleDegrees, const Vec3& axis);

/// Rotation that turns +z to look along forward with +y kept as close to up as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);

/// Angle in (-180, 180] equivalent to degrees.
float WrapAngle(float degrees);

/// Smallest signed difference from a to b in degrees.
float DeltaAngle(float a, float b);

/// Linear interpolation of a to b by t, t not clamped.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

/// Value moved from current towards target by at most maxDelta.
float MoveTowards(float current, float target, float maxDelta);

/// Point moved from current towards target by at most maxDistance.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);

/// True when a and b differ by less than a small tolerance.
bool Approximately(float a, float b);

/// Interpolates two points seen as vectors from the origin: the direction turns from a's towards
/// b's by the fraction t of the angle between them, the length goes linearly from |a| to |b|.
Vec3 SlerpPosition(const Vec3& a, const Vec3& b, float t);

} // namespace pa
