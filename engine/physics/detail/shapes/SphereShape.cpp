// The sphere: a centre and a radius.
#include "engine/physics/detail/shapes/ShapeBuilder.h"
#include "engine/physics/detail/shapes/ShapeMath.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <algorithm>
#include <cmath>

namespace pa::detail {

namespace {

using namespace geometry;

// The radius scales with the largest axis of the object's scale.
BuiltShape Build(const ShapeDef& def, const Vec3& scale) {
    // Radius 0.5 at scale (1, 3, 2) becomes 1.5, so an unevenly scaled object still gets a true
    // sphere.
    const float r =
        std::max(std::fabs(def.radius) * std::max({scale.x, scale.y, scale.z}), kMinShapeExtent);
    BuiltShape out;
    out.local.kind = WorldShape::Kind::Sphere;
    out.local.radius = r;
    out.shape = std::make_unique<btSphereShape>(r);
    return out;
}

Vec3 Closest(const WorldShape& s, const Vec3& p) {
    const Vec3 m = p - s.center;
    const float l = glm::length(m);
    // The centre itself has l = 0 and is returned as p, before the division.
    return l <= s.radius ? p : s.center + m * (s.radius / l);
}

// Compares squares to spare the root; a point exactly on the surface is not inside.
bool Inside(const WorldShape& s, const Vec3& p) {
    const Vec3 m = p - s.center;
    return glm::dot(m, m) < s.radius * s.radius;
}

bool Ray(const WorldShape& s, const Vec3& o, const Vec3& d, float maxDistance, ShapeHit& hit) {
    if (Inside(s, o)) return false;
    Earliest e;
    // Earliest drops a sphere wholly behind the origin and raises a slightly negative entry to 0.
    e.Add(SphereInterval(o, d, s.center, s.radius));
    const float t = e.t;
    // A miss leaves t infinite, which fails against a finite maxDistance.
    if (!(t <= maxDistance)) return false;
    return Entered(hit, o, d, t, SafeNormal(o + d * t - s.center, -d));
}

bool Sweep(const WorldShape& s, const Vec3& o, float r, const Vec3& d, float maxDistance,
           ShapeHit& hit) {
    return SweepSphere(s, o, r, d, maxDistance, hit, Closest, [&] {
        Earliest e;
        // The moving centre is a ray against the summed radii: 1 and 0.5 with the centre 5
        // straight ahead touch at 3.5.
        e.Add(SphereInterval(o, d, s.center, s.radius + r));
        return e.t;
    });
}

} // namespace

extern const ShapeKind kSphereShape{Build, Closest, Inside, Ray, Sweep};

} // namespace pa::detail
