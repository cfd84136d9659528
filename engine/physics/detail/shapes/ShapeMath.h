#pragma once

// The exact geometry the kinds of shape share: a ray's stretch inside convex pieces, the nearest
// point of a segment, and the entry into a capsule or a rounded box (a box swept by a sphere).

#include "engine/core/Math.h"
#include "engine/physics/detail/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pa::detail::geometry {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kTiny = 1e-12f;

// The stretch of a ray (origin + t * dir) inside a convex piece; empty when t0 > t1.
struct Interval {
    float t0 = -kInf;
    float t1 = kInf;
    bool empty() const { return t0 > t1; }
};

constexpr Interval kEmpty{kInf, -kInf};

inline Interval Intersect(Interval a, const Interval& b) {
    a.t0 = std::max(a.t0, b.t0);
    a.t1 = std::min(a.t1, b.t1);
    return a;
}

inline Interval SphereInterval(const Vec3& o, const Vec3& d, const Vec3& c, float r) {
    const Vec3 m = o - c;
    const float b = glm::dot(m, d);
    const float cc = glm::dot(m, m) - r * r;
    const float disc = b * b - cc;
    if (disc < 0.0f) return kEmpty;
    const float s = std::sqrt(disc);
    return {-b - s, -b + s};
}

// Slab of one axis: coordinate o + t * d within [lo, hi].
inline Interval SlabInterval(float o, float d, float lo, float hi) {
    if (std::fabs(d) < kTiny) return (o < lo || o > hi) ? kEmpty : Interval{};
    float a = (lo - o) / d;
    float b = (hi - o) / d;
    if (a > b) std::swap(a, b);
    return {a, b};
}

// Axis-aligned box of half extents h around the origin (ray in the box's frame). axis receives the
// axis whose slab the ray enters last, which is the face it enters through.
inline Interval BoxInterval(const Vec3& o, const Vec3& d, const Vec3& h, int* axis = nullptr) {
    Interval out;
    for (int i = 0; i < 3; ++i) {
        const Interval s = SlabInterval(o[i], d[i], -h[i], h[i]);
        if (s.t0 > out.t0 && axis) *axis = i;
        out = Intersect(out, s);
        if (out.empty()) return kEmpty;
    }
    return out;
}

// Finite cylinder of radius r around segment a-b, flat ends.
inline Interval CylinderInterval(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b,
                                 float r) {
    const Vec3 ab = b - a;
    const float len = glm::length(ab);
    if (len < 1e-6f) return kEmpty;
    const Vec3 u = ab / len;
    const Vec3 m = o - a;
    const float mAlong = glm::dot(m, u);
    const float dAlong = glm::dot(d, u);
    const Vec3 mp = m - u * mAlong;
    const Vec3 dp = d - u * dAlong;
    const float qa = glm::dot(dp, dp);
    const float qb = glm::dot(mp, dp);
    const float qc = glm::dot(mp, mp) - r * r;
    Interval side;
    if (qa < kTiny) {
        if (qc > 0.0f) return kEmpty;
    } else {
        const float disc = qb * qb - qa * qc;
        if (disc < 0.0f) return kEmpty;
        const float s = std::sqrt(disc);
        side = {(-qb - s) / qa, (-qb + s) / qa};
    }
    return Intersect(side, SlabInterval(mAlong, dAlong, 0.0f, len));
}

// Keeps the earliest entry of a union of convex pieces; the ray starts outside all of them.
struct Earliest {
    float t = kInf;
    void Add(const Interval& i) {
        if (i.empty() || i.t1 < 0.0f) return;
        t = std::min(t, std::max(i.t0, 0.0f));
    }
};

inline Vec3 ClosestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
    const Vec3 ab = b - a;
    const float l2 = glm::dot(ab, ab);
    if (l2 < kTiny) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f);
    return a + ab * t;
}

// Entry into a capsule of radius r around segment a-b.
inline float CapsuleEntry(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, float r) {
    Earliest e;
    e.Add(SphereInterval(o, d, a, r));
    e.Add(SphereInterval(o, d, b, r));
    e.Add(CylinderInterval(o, d, a, b, r));
    return e.t;
}

// Entry into a box of half extents h grown by r (ray in the box's frame), the ray starting
// outside the grown shape. Where the ray enters the grown bounds tells the part it meets: a face
// (the bounds are exact there), an edge (its rounded edge) or a corner (the three edges there).
inline float RoundedBoxEntry(const Vec3& o, const Vec3& d, const Vec3& h, float r) {
    const Interval bounds = BoxInterval(o, d, h + Vec3(r));
    if (bounds.empty() || bounds.t1 < 0.0f) return kInf;
    auto edge = [&](int i, const Vec3& corner) {
        Vec3 a = corner, b = corner;
        a[i] = -h[i];
        b[i] = h[i];
        return CapsuleEntry(o, d, a, b, r);
    };
    if (bounds.t0 >= 0.0f) {
        const Vec3 p = o + d * bounds.t0;
        int outside = 0, along = 0;
        Vec3 corner;
        for (int i = 0; i < 3; ++i) {
            corner[i] = p[i] < 0.0f ? -h[i] : h[i];
            if (std::fabs(p[i]) > h[i])
                ++outside;
            else
                along = i;
        }
        if (outside <= 1) return bounds.t0;
        if (outside == 2) return edge(along, corner);
        return std::min({edge(0, corner), edge(1, corner), edge(2, corner)});
    }
    // Starting inside the grown bounds: the faces, then every rounded edge.
    Earliest e;
    for (int i = 0; i < 3; ++i) {
        Vec3 grown = h;
        grown[i] += r;
        e.Add(BoxInterval(o, d, grown));
    }
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const int k = (i + 2) % 3;
        for (int sj = -1; sj <= 1; sj += 2) {
            for (int sk = -1; sk <= 1; sk += 2) {
                Vec3 corner{0.0f};
                corner[j] = h[j] * static_cast<float>(sj);
                corner[k] = h[k] * static_cast<float>(sk);
                e.t = std::min(e.t, edge(i, corner));
            }
        }
    }
    return e.t;
}

inline Vec3 SafeNormal(const Vec3& v, const Vec3& fallback) {
    const float l = glm::length(v);
    return l > 1e-7f ? v / l : fallback;
}

/// Fills hit with the entry at t along a ray from o along d; true.
inline bool Entered(ShapeHit& hit, const Vec3& o, const Vec3& d, float t, const Vec3& normal) {
    hit.distance = t;
    hit.point = o + d * t;
    hit.normal = normal;
    return true;
}

/// The sweep of a sphere of radius r from o along unit d, given the shape's nearest points and
/// the entry of the sphere's centre into the shape grown by r (called only when the sphere does
/// not overlap the shape at the start).
template <class Closest, class Entry>
bool SweepSphere(const WorldShape& s, const Vec3& o, float r, const Vec3& d, float maxDistance,
                 ShapeHit& hit, Closest closest, Entry entry) {
    const Vec3 nearest = closest(s, o);
    const Vec3 gap = o - nearest;
    if (glm::dot(gap, gap) <= r * r) {
        hit.distance = 0.0f;
        hit.point = nearest;
        hit.normal = -d;
        return true;
    }
    if (!(maxDistance > 0.0f)) return false;
    const float t = entry();
    if (!(t <= maxDistance)) return false;
    const Vec3 centre = o + d * t;
    hit.distance = t;
    hit.point = closest(s, centre);
    hit.normal = SafeNormal(centre - hit.point, -d);
    return true;
}

} // namespace pa::detail::geometry
