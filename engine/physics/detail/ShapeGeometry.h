#pragma once

// Exact geometry of the three collider shapes in world space, used by ray casts and sphere sweeps.

#include "engine/core/Math.h"

#include <cstdint>

namespace pa::detail {

/// A collider's shape placed in the world, with its object's scale already applied.
struct WorldShape {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule };
    Kind kind = Kind::Sphere;
    Vec3 center{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 halfExtents{0.5f}; // box
    float radius = 0.5f;    // sphere, capsule
    Vec3 segA{0.0f};        // capsule: ends of the core segment
    Vec3 segB{0.0f};
};

/// Where a ray or sweep first touches a shape.
struct ShapeHit {
    float distance = 0.0f;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
};

/// The point of the solid shape nearest to p (p itself when it is inside).
Vec3 ClosestPoint(const WorldShape& shape, const Vec3& p);

/// True when p lies strictly inside the shape.
bool Contains(const WorldShape& shape, const Vec3& p);

/// Where a ray from origin along unit dir enters the shape within maxDistance. A ray that starts
/// inside the shape does not hit it.
bool RayEnter(const WorldShape& shape, const Vec3& origin, const Vec3& dir, float maxDistance,
              ShapeHit& hit);

/// Where a sphere of radius swept from origin along unit dir first touches the shape within
/// maxDistance; a sphere that already overlaps it at the start hits at distance 0.
bool SphereSweep(const WorldShape& shape, const Vec3& origin, float radius, const Vec3& dir,
                 float maxDistance, ShapeHit& hit);

} // namespace pa::detail
