#include "engine/physics/detail/shapes/ShapeBuilder.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <algorithm>
#include <cmath>

namespace pa::detail {

// The radius scales with the larger of the two axes across the capsule, the length with its own.
BuiltShape BuildCapsule(const ShapeDef& def, const Vec3& scale) {
    const int axis = std::clamp(def.axis, 0, 2);
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = std::max(std::fabs(def.radius) * across, kMinShapeExtent);
    const float length = std::max(std::fabs(def.height) * scale[axis], 2.0f * r);
    const float half = 0.5f * length - r;
    Vec3 dir{0.0f};
    dir[axis] = 1.0f;
    BuiltShape out;
    out.local.kind = WorldShape::Kind::Capsule;
    out.local.radius = r;
    out.local.segA = -dir * half;
    out.local.segB = dir * half;
    if (axis == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(r, 2.0f * half);
    else if (axis == 1)
        out.shape = std::make_unique<btCapsuleShape>(r, 2.0f * half);
    else
        out.shape = std::make_unique<btCapsuleShapeZ>(r, 2.0f * half);
    return out;
}

} // namespace pa::detail
