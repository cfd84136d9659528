#include "engine/physics/detail/ContinuousSweep.h"

#include "engine/physics/detail/BodyEntity.h"
#include "engine/physics/detail/ColliderProxy.h"
#include "engine/physics/detail/ObjectKind.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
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
        world.convexSweepTest(static_cast<const btConvexShape*>(p->shape.get()),
                              from * p->childLocal, end * p->childLocal, sweep);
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
