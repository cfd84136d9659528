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

constexpr float kQuerySlack = 1e-3f;

} // namespace

bool PhysicsScene::Accepts(const ColliderProxy& p, LayerMask mask, bool hitTriggers) const {
    if (!hitTriggers && p.def.isTrigger) return false;
    return (mask >> p.collider->object().layer()) & 1u;
}

RaycastHit PhysicsScene::MakeHit(const ColliderProxy& p, const ShapeHit& h) const {
    RaycastHit hit;
    hit.collider = p.collider;
    hit.object = &p.collider->object();
    hit.rigidbody = p.body ? p.body->rigidbody : nullptr;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    return hit;
}

float PhysicsScene::Reach(const Vec3& origin, float pad) const {
    btVector3 lo, hi;
    m_broadphase->getBroadphaseAabb(lo, hi);
    float far = 0.0f;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(),
                          (i & 4) ? hi.z() : lo.z()};
        far = std::max(far, glm::length(corner - origin));
    }
    return far + pad + 1.0f;
}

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
            if (p) test(*p);
        }
    };
    const btVector3 padding(pad, pad, pad);
    if (distance <= 0.0f) {
        AabbCallback<decltype(visit)> cb(visit);
        m_broadphase->aabbTest(
            ToBt(from) - padding - btVector3(kQuerySlack, kQuerySlack, kQuerySlack),
            ToBt(from) + padding + btVector3(kQuerySlack, kQuerySlack, kQuerySlack), cb);
        return;
    }
    RayCallback<decltype(visit)> cb(visit);
    for (int i = 0; i < 3; ++i) {
        cb.m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0f;
    }
    // Bounds may end exactly where the ray does; the exact test decides.
    const float reach = distance + kQuerySlack;
    cb.m_lambda_max = reach;
    m_broadphase->rayTest(ToBt(from), ToBt(from + dir * reach), cb, -padding, padding);
}

void PhysicsScene::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, LayerMask mask,
                           bool hitTriggers, bool nearestOnly, std::vector<RaycastHit>& out) {
    const float distance = std::min(maxDistance, Reach(origin, 0.0f));
    if (!(distance > 0.0f)) return;
    const ColliderProxy* best = nullptr;
    ShapeHit bestHit;
    bestHit.distance = distance;
    Candidates(origin, dir, distance, 0.0f, [&](const ColliderProxy& p) {
        if (!Accepts(p, mask, hitTriggers)) return;
        ShapeHit h;
        if (!RayEnter(p.world, origin, dir, nearestOnly ? bestHit.distance : distance, h)) return;
        if (nearestOnly) {
            if (best && h.distance >= bestHit.distance) return;
            best = &p;
            bestHit = h;
        } else {
            out.push_back(MakeHit(p, h));
        }
    });
    if (nearestOnly && best) out.push_back(MakeHit(*best, bestHit));
}

template <class Visit>
bool PhysicsScene::SphereCastFromStore(const Vec3& origin, float radius, const Vec3& dir,
                                       float distance, Visit&& visit) {
    const Vec3 end = origin + dir * distance;
    const Vec3 pad(radius + kQuerySlack);
    return m_queries.Overlapping(glm::min(origin, end) - pad, glm::max(origin, end) + pad, visit);
}

void PhysicsScene::SphereCast(const Vec3& origin, float radius, const Vec3& dir, float maxDistance,
                              LayerMask mask, bool hitTriggers, std::vector<RaycastHit>& out) {
    float distance = std::min(maxDistance, Reach(origin, radius));
    if (!(distance > 0.0f) || glm::dot(dir, dir) == 0.0f) distance = 0.0f;
    m_found.clear();
    auto found = [&](const ColliderProxy& p, const WorldShape& shape) {
        ShapeHit h;
        // The shape first: it is in the same dense array as the bounds, the owner is not.
        if (!SphereSweep(shape, origin, radius, dir, distance, h)) return;
        if (Accepts(p, mask, hitTriggers)) m_found.push_back({MakeHit(p, h), p.serial});
    };
    if (!m_useQueryStore || !SphereCastFromStore(origin, radius, dir, distance, found))
        Candidates(origin, dir, distance, radius,
                   [&](const ColliderProxy& p) { found(p, p.world); });
    std::sort(m_found.begin(), m_found.end(), [](const Found& a, const Found& b) {
        return a.hit.distance < b.hit.distance ||
               (a.hit.distance == b.hit.distance && a.serial < b.serial);
    });
    out.reserve(out.size() + m_found.size());
    for (const Found& f : m_found)
        out.push_back(f.hit);
}

} // namespace pa::detail
