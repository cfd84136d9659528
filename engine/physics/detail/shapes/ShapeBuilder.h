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

BuiltShape BuildBox(const ShapeDef& def, const Vec3& scale);
BuiltShape BuildSphere(const ShapeDef& def, const Vec3& scale);
BuiltShape BuildCapsule(const ShapeDef& def, const Vec3& scale);

/// Builds the shape def describes for an object of world scale `scale` (absolute values). Each
/// kind has its own builder, in a file of its own next to this one.
inline BuiltShape BuildShape(const ShapeDef& def, const Vec3& scale) {
    switch (def.kind) {
    case ShapeDef::Kind::Box:
        return BuildBox(def, scale);
    case ShapeDef::Kind::Capsule:
        return BuildCapsule(def, scale);
    case ShapeDef::Kind::Sphere:
        break;
    }
    return BuildSphere(def, scale);
}

} // namespace pa::detail
