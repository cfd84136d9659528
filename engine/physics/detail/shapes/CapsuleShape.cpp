// The capsule: a segment and a radius around it.
#include "engine/physics/detail/shapes/ShapeBuilder.h"
#include "engine/physics/detail/shapes/ShapeMath.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <algorithm>
#include <cmath>

namespace pa::detail {

namespace {

using namespace geometry;

// The radius scales with the larger of the two axes across the capsule, the length with its own.
BuiltShape Build(const ShapeDef& def, const Vec3& scale) {
    // Keeps the axis a valid index into scale and dir.
    const int axis = std::clamp(def.axis, 0, 2);
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = std::max(std::fabs(def.radius) * across, kMinShapeExtent);
    // The height counts both caps, so it is never less than 2r. Radius 0.5 and height 2 at scale 1
    // give half = 0.5, a core from -0.5 to 0.5; height 0.5 gives half = 0, a plain sphere.
    const float length = std::max(std::fabs(def.height) * scale[axis], 2.0f * r);
    const float half = 0.5f * length - r;
    Vec3 dir{0.0f};
    dir[axis] = 1.0f;
    BuiltShape out;
    out.local.kind = WorldShape::Kind::Capsule;
    out.local.radius = r;
    out.local.segA = -dir * half;
    out.local.segB = dir * half;
    // Bullet takes the distance between the cap centres, without the caps, which is the core
    // length 2 * half.
    if (axis == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(r, 2.0f * half);
    else if (axis == 1)
        out.shape = std::make_unique<btCapsuleShape>(r, 2.0f * half);
    else
        out.shape = std::make_unique<btCapsuleShapeZ>(r, 2.0f * half);
    return out;
}

Vec3 Closest(const WorldShape& s, const Vec3& p) {
    const Vec3 q = ClosestOnSegment(s.segA, s.segB, p);
    const Vec3 m = p - q;
    const float l = glm::length(m);
    // A point on the core has l = 0 and returns here as p, so the division never meets zero.
    return l <= s.radius ? p : q + m * (s.radius / l);
}

bool Inside(const WorldShape& s, const Vec3& p) {
    const Vec3 m = p - ClosestOnSegment(s.segA, s.segB, p);
    return glm::dot(m, m) < s.radius * s.radius;
}

bool Ray(const WorldShape& s, const Vec3& o, const Vec3& d, float maxDistance, ShapeHit& hit) {
    if (Inside(s, o)) return false;
    // CapsuleEntry expects a start outside the capsule, which the Inside test above ensures.
    const float t = CapsuleEntry(o, d, s.segA, s.segB, s.radius);
    if (!(t <= maxDistance)) return false;
    const Vec3 p = o + d * t;
    // Measured from the nearest core point, the normal is square to the axis on the side and
    // radial on the caps.
    return Entered(hit, o, d, t, SafeNormal(p - ClosestOnSegment(s.segA, s.segB, p), -d));
}

bool Sweep(const WorldShape& s, const Vec3& o, float r, const Vec3& d, float maxDistance,
           ShapeHit& hit) {
    // A capsule grown by r is again a capsule on the same segment, so radii 0.5 and 0.2 make one
    // ray test against 0.7.
    return SweepSphere(s, o, r, d, maxDistance, hit, Closest,
                       [&] { return CapsuleEntry(o, d, s.segA, s.segB, s.radius + r); });
}

} // namespace

extern const ShapeKind kCapsuleShape{Build, Closest, Inside, Ray, Sweep};

} // namespace pa::detail
