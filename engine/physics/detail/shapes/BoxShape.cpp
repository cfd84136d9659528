// The box: a centre, a rotation and half extents.
#include "engine/physics/detail/shapes/ShapeBuilder.h"
#include "engine/physics/detail/shapes/ShapeMath.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <algorithm>
#include <cmath>

namespace pa::detail {

namespace {

using namespace geometry;

// Bullet's collision margin for boxes, never more than half the thinnest side.
constexpr float kBoxMargin = 0.04f;

BuiltShape Build(const ShapeDef& def, const Vec3& scale) {
    // def.size holds full side lengths, hence the half: size (2, 1, 4) at scale (1, 2, 1) gives h
    // = (1, 1, 2). A negative size counts as positive and a zero one is raised to kMinShapeExtent.
    const Vec3 h = glm::max(glm::abs(def.size) * scale * 0.5f, Vec3(kMinShapeExtent));
    BuiltShape out;
    out.local.kind = WorldShape::Kind::Box;
    out.local.halfExtents = h;
    auto box = std::make_unique<btBoxShape>(ToBt(h));
    // The cap is half the smallest half extent: 0.02 gives a margin of 0.01, and from 0.08 up it
    // stays at kBoxMargin.
    box->setMargin(std::min(kBoxMargin, 0.5f * std::min({h.x, h.y, h.z})));
    out.shape = std::move(box);
    return out;
}

Vec3 Closest(const WorldShape& s, const Vec3& p) {
    const Quat inv = glm::conjugate(s.rotation);
    // The conjugate undoes the rotation only while s.rotation is a unit quaternion. A point inside
    // the box passes the clamp unchanged.
    const Vec3 local = glm::clamp(inv * (p - s.center), -s.halfExtents, s.halfExtents);
    return s.center + s.rotation * local;
}

// Strict on each axis, so a point exactly on a face counts as outside and Ray can hit from there
// at distance 0.
bool Inside(const WorldShape& s, const Vec3& p) {
    const Vec3 local = glm::conjugate(s.rotation) * (p - s.center);
    return std::fabs(local.x) < s.halfExtents.x && std::fabs(local.y) < s.halfExtents.y &&
           std::fabs(local.z) < s.halfExtents.z;
}

// In the box's frame; the face the ray enters through is that of the slab it enters last.
bool Ray(const WorldShape& s, const Vec3& o, const Vec3& d, float maxDistance, ShapeHit& hit) {
    if (Inside(s, o)) return false;
    const Quat inv = glm::conjugate(s.rotation);
    const Vec3 lo = inv * (o - s.center);
    const Vec3 ld = inv * d;
    int axis = 0;
    Earliest e;
    e.Add(BoxInterval(lo, ld, s.halfExtents, &axis));
    const float t = e.t;
    if (!(t <= maxDistance)) return false;
    Vec3 n{0.0f};
    // The normal opposes the ray: moving towards +x it enters through the -x face.
    n[axis] = ld[axis] > 0.0f ? -1.0f : 1.0f;
    return Entered(hit, o, d, t, s.rotation * n);
}

bool Sweep(const WorldShape& s, const Vec3& o, float r, const Vec3& d, float maxDistance,
           ShapeHit& hit) {
    return SweepSphere(s, o, r, d, maxDistance, hit, Closest, [&] {
        const Quat inv = glm::conjugate(s.rotation);
        // Rotation and translation keep lengths, so the distance found in the box's frame holds in
        // the world.
        return RoundedBoxEntry(inv * (o - s.center), inv * d, s.halfExtents, r);
    });
}

} // namespace

extern const ShapeKind kBoxShape{Build, Closest, Inside, Ray, Sweep};

} // namespace pa::detail
