#pragma once

// Broadphase callbacks that hand each collision object met to a visitor.

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace pa::detail {

/// Visits every collision object whose bounds a ray crosses.
template <class Visit> struct RayCallback final : btBroadphaseRayCallback {
    explicit RayCallback(Visit& v) : visit(v) {}
    bool process(const btBroadphaseProxy* proxy) override {
        visit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    Visit& visit;
};

/// Visits every collision object whose bounds overlap a box.
template <class Visit> struct AabbCallback final : btBroadphaseAabbCallback {
    explicit AabbCallback(Visit& v) : visit(v) {}
    bool process(const btBroadphaseProxy* proxy) override {
        visit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    Visit& visit;
};

} // namespace pa::detail
