#include "engine/physics/detail/ContinuousSweep.h"

#include "engine/physics/detail/BodyEntity.h"
#include "engine/physics/detail/ColliderProxy.h"
#include "engine/physics/detail/ObjectKind.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btTransformUtil.h>
#include <algorithm>

namespace pa::detail {

namespace {

// Hits nearer than this along the move count as touching at the start: the step's contacts
// (made up to Bullet's contact distance, 0.02) already hold those shapes.
constexpr float kTouching = 0.01f;
// How far a clamped body sinks into what it hit. Touching is not enough: a body's compound meets
// a shape only where their bounds overlap, and a contact begins at a distance of 0.
constexpr float kSink = 0.002f;

struct Sweep final : btCollisionWorld::ClosestConvexResultCallback {
    Sweep(const btCollisionObject& self, btCollisionDispatcher& dispatcher, float length)
        : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)), self(self),
          dispatcher(dispatcher), length(length) {
        const btBroadphaseProxy* handle = self.getBroadphaseHandle();
        m_collisionFilterGroup = handle->m_collisionFilterGroup;
        m_collisionFilterMask = handle->m_collisionFilterMask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Not itself or its own triggers, nothing without a response, no cloth: a cloth meets
        // bodies through its own nodes.
        if (other->getUserIndex() == self.getUserIndex() || !other->hasContactResponse() ||
            other->getUserIndex3() == kClothObject)
            return false;
        // The layer matrix and joints, as for the step's own pairs.
        return dispatcher.needsCollision(&self, other);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool world) override {
        if (r.m_hitFraction * length < kTouching) return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(r, world);
    }
    const btCollisionObject& self;
    btCollisionDispatcher& dispatcher;
    float length;
};

// How near the bounds of a compound's child must come to those of the swept shape for the child
// to be tested: far beyond the distance at which Bullet's cast counts a touch.
constexpr float kChildReach = 0.05f;

// Bullet's convex sweep (the same broadphase walk, the same candidates in the same order, the
// same test of each), except that the children of a compound are tested only where their bounds
// come near the swept shape's: one far from the path cannot be touched, and its exact test, which
// would find nothing, costs as much as one that finds the hit.
struct Candidates final : btBroadphaseRayCallback {
    Candidates(const btConvexShape& shape, const btTransform& from, const btTransform& to,
               Sweep& sweep)
        : shape(shape), from(from), to(to), sweep(sweep) {
        const btVector3 move = to.getOrigin() - from.getOrigin();
        const btVector3 dir = move.fuzzyZero() ? btVector3(0, 0, 0) : move.normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(move);
        btVector3 endMin, endMax;
        shape.getAabb(from, reachMin, reachMax);
        shape.getAabb(to, endMin, endMax);
        const btVector3 pad(kChildReach, kChildReach, kChildReach);
        reachMin.setMin(endMin);
        reachMax.setMax(endMax);
        reachMin -= pad;
        reachMax += pad;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (sweep.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!sweep.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* s = object->getCollisionShape();
        if (!s->isCompound()) {
            btCollisionWorld::objectQuerySingle(&shape, from, to, object, s,
                                                object->getWorldTransform(), sweep, 0);
            return true;
        }
        const auto* compound = static_cast<const btCompoundShape*>(s);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const btCollisionShape* child = compound->getChildShape(i);
            const btTransform placed = object->getWorldTransform() * compound->getChildTransform(i);
            btVector3 childMin, childMax;
            child->getAabb(placed, childMin, childMax);
            if (!TestAabbAgainstAabb2(reachMin, reachMax, childMin, childMax)) continue;
            const btCollisionObjectWrapper wrap(nullptr, child, object, placed, -1, i);
            btCollisionWorld::objectQuerySingleInternal(&shape, from, to, &wrap, sweep, 0);
        }
        return true;
    }

    const btConvexShape& shape;
    const btTransform& from;
    const btTransform& to;
    Sweep& sweep;
    btVector3 reachMin;
    btVector3 reachMax;
};

// Sweeps shape from `from` to `to` through world's broadphase, as btCollisionWorld's
// convexSweepTest does (its bounds for the walk made the same way).
void SweepShape(btCollisionWorld& world, const btConvexShape& shape, const btTransform& from,
                const btTransform& to, Sweep& sweep) {
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(from, to, 1, linear, angular);
    btTransform turn = btTransform::getIdentity();
    turn.setRotation(from.getRotation());
    btVector3 boundsMin, boundsMax;
    shape.calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1, boundsMin, boundsMax);
    Candidates candidates(shape, from, to, sweep);
    world.getBroadphase()->rayTest(from.getOrigin(), to.getOrigin(), candidates, boundsMin,
                                   boundsMax);
}

} // namespace

float SweepFraction(btCollisionWorld& world, btCollisionDispatcher& dispatcher,
                    const BodyEntity& body, const btTransform& from, const btTransform& to) {
    const float length = (to.getOrigin() - from.getOrigin()).length();
    if (length < kTouching || !body.body->getBroadphaseHandle()) return 1.0f;
    // The sweep is a translation: the shapes keep their starting rotation along the move.
    btTransform end = from;
    end.setOrigin(to.getOrigin());
    float fraction = 1.0f;
    for (const ColliderProxy* p : body.children) {
        if (!p || !p->shape || !p->shape->isConvex()) continue;
        Sweep sweep(*body.body, dispatcher, length);
        SweepShape(world, *static_cast<const btConvexShape*>(p->shape.get()), from * p->childLocal,
                   end * p->childLocal, sweep);
        if (sweep.hasHit())
            fraction = std::min(fraction, static_cast<float>(sweep.m_closestHitFraction));
    }
    return fraction;
}

btTransform PoseAlong(const btTransform& from, const btTransform& to, float fraction) {
    const btVector3 move = to.getOrigin() - from.getOrigin();
    const float length = move.length();
    const float f = length > 0.0f ? std::min(1.0f, fraction + kSink / length) : 0.0f;
    btTransform pose = to;
    pose.setOrigin(from.getOrigin() + move * f);
    return pose;
}

} // namespace pa::detail
