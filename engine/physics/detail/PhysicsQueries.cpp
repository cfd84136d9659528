// Queries: ray casts and sphere sweeps over the broadphase, with exact shape tests.
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyEntity.h"
#include "engine/physics/detail/BroadphaseVisit.h"
#include "engine/physics/detail/ColliderProxy.h"
#include "engine/physics/detail/ObjectKind.h"
#include "engine/physics/detail/PhysicsScene.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <algorithm>

namespace pa::detail {

namespace {

// The order of sweep hits: nearest first, and at equal distances the earliest registered. The
// full list is sorted by it and the first-taken search keeps to it, so the two agree.
bool Before(float distance, std::uint32_t serial, float otherDistance, std::uint32_t otherSerial) {
    // Distances are compared exactly, without a tolerance: of two hits at 2.0 with serials 7 and
    // 4, serial 4 comes first, while a hit at 1.99 precedes both.
    return distance < otherDistance || (distance == otherDistance && serial < otherSerial);
}

// Widens the bounds tests a little, so that rounding or a touch exactly on the edge does not drop
// a shape before its exact test.
constexpr float kQuerySlack = 1e-3f;

} // namespace

bool PhysicsScene::Accepts(const QueryStore::Owner& o, LayerMask mask, bool hitTriggers) {
    if (!hitTriggers && o.trigger) return false;
    // Bit n of the mask stands for layer n: a mask of 8 accepts layer 3 alone.
    return (mask >> o.object->layer()) & 1u;
}

RaycastHit PhysicsScene::MakeHit(const QueryStore::Owner& o, const ShapeHit& h) {
    RaycastHit hit;
    hit.collider = o.collider;
    hit.object = o.object;
    hit.rigidbody = o.proxy->body ? o.proxy->body->rigidbody : nullptr;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    return hit;
}

// Gives a finite length past which nothing in the broadphase can be hit, so a huge or infinite
// maxDistance does not reach the ray arithmetic. With bounds from -10 to 10 on each axis and the
// origin at the centre, the farthest corner is about 17.3 away and the result is about 18.3 plus
// pad.
float PhysicsScene::Reach(const Vec3& origin, float pad) const {
    btVector3 lo, hi;
    m_broadphase->getBroadphaseAabb(lo, hi);
    float far = 0.0f;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick low or high per axis: i = 5 gives high x, low y, high z.
        const Vec3 corner{(i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(),
                          (i & 4) ? hi.z() : lo.z()};
        far = std::max(far, glm::length(corner - origin));
    }
    return far + pad + 1.0f;
}

// Passes test the colliders whose collision object has bounds near the path. A body is one object
// in the broadphase, so its children are all passed on once its bounds are met, even those far
// from the path; test must measure each shape itself.
template <class Test>
void PhysicsScene::Candidates(const Vec3& from, const Vec3& dir, float distance, float pad,
                              Test&& test) {
    auto visit = [&](const btCollisionObject* object) {
        if (object->getUserIndex3() == kProxyObject) {
            test(*static_cast<ColliderProxy*>(object->getUserPointer()));
            return;
        }
        if (object->getUserIndex3() != kBodyObject) return; // cloths are not queried
        const auto* b = static_cast<const BodyEntity*>(object->getUserPointer());
        for (ColliderProxy* p : b->children) {
            // Entries of children can be null.
            if (p) test(*p);
        }
    };
    const btVector3 padding(pad, pad, pad);
    // A path without length has no usable ray, so the bounds around the start point are searched
    // instead.
    if (distance <= 0.0f) {
        AabbCallback<decltype(visit)> cb(visit);
        m_broadphase->aabbTest(
            ToBt(from) - padding - btVector3(kQuerySlack, kQuerySlack, kQuerySlack),
            ToBt(from) + padding + btVector3(kQuerySlack, kQuerySlack, kQuerySlack), cb);
        return;
    }
    RayCallback<decltype(visit)> cb(visit);
    for (int i = 0; i < 3; ++i) {
        // A zero component gets a large finite inverse, which avoids dividing by zero. The signs
        // tell Bullet which side of a box the ray enters first on each axis.
        cb.m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0f;
    }
    // Bounds may end exactly where the ray does; the exact test decides.
    const float reach = distance + kQuerySlack;
    // Bullet measures along dir, so this limit is a distance only while dir has unit length.
    cb.m_lambda_max = reach;
    m_broadphase->rayTest(ToBt(from), ToBt(from + dir * reach), cb, -padding, padding);
}

void PhysicsScene::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, LayerMask mask,
                           bool hitTriggers, bool nearestOnly, std::vector<RaycastHit>& out) {
    const float distance = std::min(maxDistance, Reach(origin, 0.0f));
    // Written as a negated comparison so that a NaN distance is turned away along with zero and
    // negative ones.
    if (!(distance > 0.0f)) return;
    ColliderProxy* best = nullptr;
    ShapeHit bestHit;
    bestHit.distance = distance;
    Candidates(origin, dir, distance, 0.0f, [&](ColliderProxy& p) {
        const QueryStore::Owner o = QueryStore::OwnerOf(p);
        if (!Accepts(o, mask, hitTriggers)) return;
        ShapeHit h;
        // In a nearest search each hit shortens the range for the shapes after it: once one is
        // found at 4, a shape first met at 6 is out of reach.
        if (!RayEnter(p.world, origin, dir, nearestOnly ? bestHit.distance : distance, h)) return;
        if (nearestOnly) {
            // The check on best lets a first hit lie exactly at the full distance; after that, an
            // equal distance does not replace the hit already held.
            if (best && h.distance >= bestHit.distance) return;
            best = &p;
            bestHit = h;
        } else {
            out.push_back(MakeHit(o, h));
        }
    });
    if (nearestOnly && best) out.push_back(MakeHit(QueryStore::OwnerOf(*best), bestHit));
}

template <class Visit>
void PhysicsScene::SweepCandidates(const Vec3& origin, float radius, const Vec3& dir,
                                   float distance, LayerMask mask, bool hitTriggers,
                                   Visit&& visit) {
    auto masked = [&](const QueryStore::Owner& o, const WorldShape& shape) {
        if (Accepts(o, mask, hitTriggers)) visit(o, shape);
    };
    // The store is searched with one box around the whole sweep: from x = 0 to 10 with radius 0.5,
    // it spans about -0.501 to 10.501. When Overlapping returns false, the broadphase is searched
    // instead.
    if (m_useQueryStore) {
        const Vec3 end = origin + dir * distance;
        const Vec3 pad(radius + kQuerySlack);
        if (m_queries.Overlapping(glm::min(origin, end) - pad, glm::max(origin, end) + pad, masked))
            return;
    }
    Candidates(origin, dir, distance, radius,
               [&](ColliderProxy& p) { masked(QueryStore::OwnerOf(p), p.world); });
}

float PhysicsScene::SweepDistance(const Vec3& origin, float radius, const Vec3& dir,
                                  float maxDistance) const {
    const float distance = std::min(maxDistance, Reach(origin, radius));
    // Zero does not cancel the sweep: callers go on with it and so test the sphere where it
    // stands. A NaN distance also ends up as zero.
    return !(distance > 0.0f) || glm::dot(dir, dir) == 0.0f ? 0.0f : distance;
}

void PhysicsScene::SphereCast(const Vec3& origin, float radius, const Vec3& dir, float maxDistance,
                              LayerMask mask, bool hitTriggers, std::vector<RaycastHit>& out) {
    const float distance = SweepDistance(origin, radius, dir, maxDistance);
    // m_found is a member so that its storage is reused from sweep to sweep. Hits are appended to
    // out, and what out already held stays in front, unsorted.
    m_found.clear();
    SweepCandidates(origin, radius, dir, distance, mask, hitTriggers,
                    [&](const QueryStore::Owner& o, const WorldShape& shape) {
                        ShapeHit h;
                        if (SphereSweep(shape, origin, radius, dir, distance, h))
                            m_found.push_back({MakeHit(o, h), o.serial});
                    });
    std::sort(m_found.begin(), m_found.end(), [](const Found& a, const Found& b) {
        return Before(a.hit.distance, a.serial, b.hit.distance, b.serial);
    });
    out.reserve(out.size() + m_found.size());
    for (const Found& f : m_found)
        out.push_back(f.hit);
}

// Keeps one best candidate instead of collecting and sorting. Candidates come in no useful order,
// so the search cannot stop at the first accepted hit; out is left alone when nothing is found.
bool PhysicsScene::SphereCastFirst(const Vec3& origin, float radius, const Vec3& dir,
                                   float maxDistance, LayerMask mask, bool hitTriggers,
                                   const Physics::ColliderTest& accept, RaycastHit& out) {
    const float distance = SweepDistance(origin, radius, dir, maxDistance);
    QueryStore::Owner best;
    bool found = false;
    ShapeHit bestHit;
    // The first hit of SphereCast's order that accept takes is the nearest one it takes (the
    // earliest registered among equals): asked first, accept spares the measuring of the others.
    SweepCandidates(origin, radius, dir, distance, mask, hitTriggers,
                    [&](const QueryStore::Owner& o, const WorldShape& shape) {
                        // Nothing beats a touch at the start by a collider registered earlier.
                        if (found && bestHit.distance == 0.0f && o.serial > best.serial) return;
                        // accept runs before the exact sweep, so it may be asked about a collider
                        // that the sphere then misses. It must not treat the question as a hit.
                        if (!accept(*o.collider, *o.object)) return;
                        ShapeHit h;
                        if (!SphereSweep(shape, origin, radius, dir, distance, h)) return;
                        // With a best hit at 3.0 and serial 5, a later candidate at 3.0 replaces
                        // it only if its serial is below 5.
                        if (found && !Before(h.distance, o.serial, bestHit.distance, best.serial))
                            return;
                        best = o;
                        bestHit = h;
                        found = true;
                    });
    if (!found) return false;
    out = MakeHit(best, bestHit);
    return true;
}

} // namespace pa::detail
