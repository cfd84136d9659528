#include "engine/physics/detail/shapes/ShapeBuilder.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <algorithm>
#include <cmath>

namespace pa::detail {

// The radius scales with the largest axis of the object's scale.
BuiltShape BuildSphere(const ShapeDef& def, const Vec3& scale) {
    const float r =
        std::max(std::fabs(def.radius) * std::max({scale.x, scale.y, scale.z}), kMinShapeExtent);
    BuiltShape out;
    out.local.kind = WorldShape::Kind::Sphere;
    out.local.radius = r;
    out.shape = std::make_unique<btSphereShape>(r);
    return out;
}

} // namespace pa::detail
