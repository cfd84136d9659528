#pragma once

// Exact geometry of the collider shapes in world space, used by ray casts and sphere sweeps. Each
// kind of shape keeps its geometry beside its builder, in a file of its own in shapes/, and is
// found through kShapeKinds, indexed by its kind.

#include "engine/core/Math.h"
#include "engine/physics/ShapeDef.h"

#include <cstddef>

namespace pa::detail {

/// A collider's shape placed in the world, with its object's scale already applied.
struct WorldShape {
    using Kind = ShapeDef::Kind;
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

struct BuiltShape;

/// What the physics world knows of one kind of shape: how to build it for the simulation and its
/// exact geometry for the queries (the functions below, for shapes of this kind).
struct ShapeKind {
    /// Builds the shape def describes for an object of world scale `scale` (absolute values).
    BuiltShape (*build)(const ShapeDef& def, const Vec3& scale);
    Vec3 (*closestPoint)(const WorldShape& shape, const Vec3& p);
    bool (*contains)(const WorldShape& shape, const Vec3& p);
    bool (*rayEnter)(const WorldShape& shape, const Vec3& origin, const Vec3& dir,
                     float maxDistance, ShapeHit& hit);
    bool (*sphereSweep)(const WorldShape& shape, const Vec3& origin, float radius, const Vec3& dir,
                        float maxDistance, ShapeHit& hit);
};

/// Every kind of shape, indexed by ShapeDef::Kind (shapes/ShapeKinds.cpp).
extern const ShapeKind* const kShapeKinds[];

/// The kind of shape of kind.
inline const ShapeKind& KindOf(ShapeDef::Kind kind) {
    return *kShapeKinds[static_cast<std::size_t>(kind)];
}

/// The point of the solid shape nearest to p (p itself when it is inside).
inline Vec3 ClosestPoint(const WorldShape& shape, const Vec3& p) {
    return KindOf(shape.kind).closestPoint(shape, p);
}

/// True when p lies strictly inside the shape.
inline bool Contains(const WorldShape& shape, const Vec3& p) {
    return KindOf(shape.kind).contains(shape, p);
}

/// Where a ray from origin along unit dir enters the shape within maxDistance. A ray that starts
/// inside the shape does not hit it.
inline bool RayEnter(const WorldShape& shape, const Vec3& origin, const Vec3& dir,
                     float maxDistance, ShapeHit& hit) {
    return KindOf(shape.kind).rayEnter(shape, origin, dir, maxDistance, hit);
}

/// Where a sphere of radius swept from origin along unit dir first touches the shape within
/// maxDistance; a sphere that already overlaps it at the start hits at distance 0.
inline bool SphereSweep(const WorldShape& shape, const Vec3& origin, float radius, const Vec3& dir,
                        float maxDistance, ShapeHit& hit) {
    return KindOf(shape.kind).sphereSweep(shape, origin, radius, dir, maxDistance, hit);
}

} // namespace pa::detail
