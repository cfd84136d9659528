#pragma once

#include "engine/physics/ShapeDef.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ShapeGeometry.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <memory>

namespace pa::detail {

/// A collider's shape as the physics world keeps it, the object's scale applied: the Bullet shape
/// for the step and the exact shape around its own origin for the queries.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    WorldShape local;
};

/// The smallest extent any shape is given, so that Bullet never meets an empty one.
constexpr float kMinShapeExtent = 1e-4f;

/// Builds the shape def describes for an object of world scale `scale` (absolute values), by the
/// builder of its kind.
inline BuiltShape BuildShape(const ShapeDef& def, const Vec3& scale) {
    return KindOf(def.kind).build(def, scale);
}

} // namespace pa::detail
