#include "engine/physics/detail/shapes/ShapeBuilder.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <algorithm>

namespace pa::detail {

namespace {
// Bullet's collision margin for boxes, never more than half the thinnest side.
constexpr float kBoxMargin = 0.04f;
} // namespace

BuiltShape BuildBox(const ShapeDef& def, const Vec3& scale) {
    const Vec3 h = glm::max(glm::abs(def.size) * scale * 0.5f, Vec3(kMinShapeExtent));
    BuiltShape out;
    out.local.kind = WorldShape::Kind::Box;
    out.local.halfExtents = h;
    auto box = std::make_unique<btBoxShape>(ToBt(h));
    box->setMargin(std::min(kBoxMargin, 0.5f * std::min({h.x, h.y, h.z})));
    out.shape = std::move(box);
    return out;
}

} // namespace pa::detail
