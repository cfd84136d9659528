// Sync: bodies and colliders follow the transforms the MoveLog names as moved.
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyEntity.h"
#include "engine/physics/detail/BroadphaseVisit.h"
#include "engine/physics/detail/ColliderProxy.h"
#include "engine/physics/detail/ObjectKind.h"
#include "engine/physics/detail/PhysicsScene.h"
#include "engine/physics/detail/Poses.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <algorithm>

namespace pa::detail {

namespace {

// Bodies this close to a static collider that moves or goes are woken up.
constexpr float kWakeMargin = 0.1f;

} // namespace

void PhysicsScene::SetBodyPose(BodyEntity& b, bool resetInterpolation) {
    const btTransform pose = ObjectPose(b.rigidbody->object());
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        // The step turns the move since the last step into the kinematic body's velocity.
        body.setWorldTransform(pose);
        if (resetInterpolation) body.setInterpolationWorldTransform(pose);
    } else {
        body.setCenterOfMassTransform(pose);
    }
    body.activate(true);
}

void PhysicsScene::PlaceStandalone(ColliderProxy& p) {
    const btTransform pose = ShapePose(p.collider->object(), p.def.center);
    const bool inWorld = p.object->getBroadphaseHandle() != nullptr;
    if (inWorld && !p.builtTrigger) WakeAround(*p.object);
    p.object->setWorldTransform(pose);
    p.world = Placed(p.local, pose);
    if (!inWorld) return;
    m_queries.Place(p);
    m_dynamics->updateSingleAabb(p.object.get());
    if (!p.builtTrigger) WakeAround(*p.object);
}

void PhysicsScene::WakeAround(const btCollisionObject& object) {
    const btBroadphaseProxy* handle = object.getBroadphaseHandle();
    if (!handle) return;
    const btVector3 pad(kWakeMargin, kWakeMargin, kWakeMargin);
    auto wake = [&](const btCollisionObject* other) {
        if (other == &object || other->getUserIndex3() != kBodyObject) return;
        auto* b = static_cast<BodyEntity*>(other->getUserPointer());
        if (!b->kinematic && !b->body->isActive()) b->body->activate(true);
    };
    AabbCallback<decltype(wake)> cb(wake);
    m_broadphase->aabbTest(handle->m_aabbMin - pad, handle->m_aabbMax + pad, cb);
}

void PhysicsScene::PlaceChild(ColliderProxy& p) {
    PlaceChild(p, ObjectPose(p.body->rigidbody->object()).inverse());
}

void PhysicsScene::PlaceChild(ColliderProxy& p, const btTransform& toBody) {
    BodyEntity& b = *p.body;
    const SceneObject& po = p.collider->object();
    if (po.transform().lossyScale() != p.builtScale) {
        MarkShapeDirty(p);
        return;
    }
    p.childLocal = toBody * ShapePose(po, p.def.center);
    // The compound's bounds are made once, by FitCompound, after every moved child is placed.
    if (b.compound && p.childIndex >= 0 && p.childIndex < b.compound->getNumChildShapes())
        b.compound->updateChildTransform(p.childIndex, p.childLocal, false);
}

void PhysicsScene::FitCompound(BodyEntity& b) {
    if (b.compound) b.compound->recalculateLocalAabb();
}

void PhysicsScene::UpdateChildWorlds(BodyEntity& b) {
    const btTransform& t = b.body->getWorldTransform();
    for (ColliderProxy* p : b.children) {
        if (!p) continue;
        p->world = Placed(p->local, t * p->childLocal);
        if (b.inWorld) m_queries.Place(*p);
    }
}

void PhysicsScene::CollectMoved() {
    // A moved object carries its whole subtree along: every body and collider below it may have
    // moved. Whatever did not move is left alone, so a sync costs what moved, not what exists.
    m_world.moveLog().Take(m_moved);
    for (SceneObject* root : m_moved) {
        m_walk.assign(1, root);
        while (!m_walk.empty()) {
            const SceneObject* o = m_walk.back();
            m_walk.pop_back();
            m_links.Visit(
                *o,
                [&](BodyEntity& b) {
                    if (b.moved) return;
                    b.moved = true;
                    m_movedBodies.push_back(&b);
                },
                [&](ColliderProxy& p) {
                    if (p.moved) return;
                    p.moved = true;
                    m_movedProxies.push_back(&p);
                });
            m_walk.insert(m_walk.end(), o->children().begin(), o->children().end());
        }
    }
    m_moved.clear();
    // In registration order, as a look at every body and collider would visit them: Bullet's
    // bounds tree, and with it the order of pairs and hits, depends on the order of updates.
    std::sort(m_movedBodies.begin(), m_movedBodies.end(),
              [](const BodyEntity* x, const BodyEntity* y) { return x->index < y->index; });
    std::sort(m_movedProxies.begin(), m_movedProxies.end(),
              [](const ColliderProxy* x, const ColliderProxy* y) { return x->index < y->index; });
}

void PhysicsScene::FollowBody(BodyEntity& b) {
    const PoseWatch::Change change = b.pose.Check();
    if (change == PoseWatch::Change::None) return;
    const SceneObject& obj = b.rigidbody->object();
    if (change == PoseWatch::Change::Reparented) {
        RestructureAttached(b);
        m_orderDirty = true;
        b.depth = Depth(obj);
    }
    b.pose.Capture(obj, nullptr);
    SetBodyPose(b, false);
    const btTransform toBody = ObjectPose(obj).inverse();
    for (ColliderProxy* p : b.children) {
        if (p) PlaceChild(*p, toBody);
    }
    b.childrenPlaced = true;
    FitCompound(b);
    if (b.inWorld) m_dynamics->updateSingleAabb(b.body.get());
    UpdateChildWorlds(b);
}

void PhysicsScene::FollowCollider(ColliderProxy& p) {
    // A collider on its body's own object moves only with the body.
    if (p.mode != ColliderProxy::Mode::Standalone &&
        (p.mode != ColliderProxy::Mode::Child || p.pose.empty()))
        return;
    const PoseWatch::Change change = p.pose.Check();
    if (change == PoseWatch::Change::None) return;
    if (change == PoseWatch::Change::Reparented) Restructure(p);
    const SceneObject& obj = p.collider->object();
    if (p.mode == ColliderProxy::Mode::Standalone) {
        p.pose.Capture(obj, nullptr);
        if (obj.transform().lossyScale() != p.builtScale)
            MarkShapeDirty(p);
        else
            PlaceStandalone(p);
    } else {
        BodyEntity& b = *p.body;
        p.pose.Capture(obj, &b.rigidbody->object());
        if (b.childrenPlaced) return;
        PlaceChild(p);
        // The body's bounds follow once, after all of its moved colliders are placed.
        if (!b.refit) {
            b.refit = true;
            m_refitBodies.push_back(&b);
        }
    }
}

void PhysicsScene::Sync() {
    FlushStructure();
    CollectMoved();
    for (BodyEntity* b : m_movedBodies) {
        b->moved = false;
        FollowBody(*b);
    }
    for (ColliderProxy* p : m_movedProxies) {
        p->moved = false;
        FollowCollider(*p);
    }
    m_movedProxies.clear();
    for (BodyEntity* b : m_movedBodies)
        b->childrenPlaced = false;
    m_movedBodies.clear();
    for (BodyEntity* b : m_refitBodies) {
        b->refit = false;
        FitCompound(*b);
        if (b->inWorld) m_dynamics->updateSingleAabb(b->body.get());
        UpdateChildWorlds(*b);
    }
    m_refitBodies.clear();
    for (ColliderProxy* p : m_dirtyShapes) {
        if (p->mode == ColliderProxy::Mode::Standalone) {
            Detach(*p);
            Attach(*p);
        } else if (p->mode == ColliderProxy::Mode::Child) {
            QueueRebuild(*p->body);
        }
    }
    m_dirtyShapes.clear();
    FlushStructure();
}

} // namespace pa::detail
