// Stepping: the Bullet step, the write-back of dynamic bodies, continuous collision, contacts.
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyEntity.h"
#include "engine/physics/detail/ClothBody.h"
#include "engine/physics/detail/ColliderProxy.h"
#include "engine/physics/detail/ContinuousSweep.h"
#include "engine/physics/detail/LayerDispatcher.h"
#include "engine/physics/detail/ObjectKind.h"
#include "engine/physics/detail/PhysicsScene.h"
#include "engine/physics/detail/Poses.h"

#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <algorithm>

namespace pa::detail {

void PhysicsScene::WriteBack(BodyEntity& b) {
    const btTransform& t = b.body->getWorldTransform();
    SceneObject& obj = b.rigidbody->object();
    obj.transform().SetPosition(ToVec3(t.getOrigin()));
    obj.transform().SetRotation(ToQuat(t.getRotation()));
    b.pose.Capture(obj, nullptr);
    m_dynamics->updateSingleAabb(b.body.get());
    UpdateChildWorlds(b);
}

void PhysicsScene::Step(float dt) {
    if (m_orderDirty) {
        m_writeBackOrder.clear();
        m_continuous.clear();
        for (auto& b : m_bodies) {
            if (b->kinematic) continue;
            m_writeBackOrder.push_back(b.get());
            if (b->continuous) m_continuous.push_back(b.get());
        }
        std::stable_sort(
            m_writeBackOrder.begin(), m_writeBackOrder.end(),
            [](const BodyEntity* x, const BodyEntity* y) { return x->depth < y->depth; });
        m_orderDirty = false;
    }
    m_continuousFrom.clear();
    for (const BodyEntity* b : m_continuous)
        m_continuousFrom.push_back(b->body->getWorldTransform());
    for (auto& c : m_cloths)
        c->BeforeStep(dt);
    m_dynamics->stepSimulation(dt, 0, dt);
    for (auto& c : m_cloths)
        c->AfterStep();
    if (!m_cloths.empty()) m_dynamics->getWorldInfo().m_sparsesdf.GarbageCollect();
    for (BodyEntity* b : m_writeBackOrder) {
        if (b->inWorld && b->body->isActive()) WriteBack(*b);
    }
    ClampContinuous();
}

void PhysicsScene::ClampContinuous() {
    // After the write-back, so that the sweeps see every other body where the step left it.
    for (std::size_t i = 0; i < m_continuous.size(); ++i) {
        BodyEntity& b = *m_continuous[i];
        if (!b.inWorld || !b.body->isActive()) continue;
        const btTransform& from = m_continuousFrom[i];
        const btTransform to = b.body->getWorldTransform();
        const float fraction = SweepFraction(*m_dynamics, *m_dispatcher, b, from, to);
        if (fraction >= 1.0f) continue;
        // It stops where it first touches and keeps its velocity: the next step's contact
        // turns that into the bounce or the push.
        b.body->setCenterOfMassTransform(PoseAlong(from, to, fraction));
        WriteBack(b);
    }
}

ColliderProxy* PhysicsScene::Resolve(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex3() == kProxyObject)
        return static_cast<ColliderProxy*>(object->getUserPointer());
    if (object->getUserIndex3() != kBodyObject) return nullptr;
    const auto* b = static_cast<const BodyEntity*>(object->getUserPointer());
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= b->children.size())
        return nullptr;
    return b->children[static_cast<std::size_t>(childIndex)];
}

void PhysicsScene::DeliverContacts() {
    m_contacts.Begin();
    const int manifolds = m_dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderProxy* a = Resolve(m->getBody0(), pt.m_index0);
            ColliderProxy* b = Resolve(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
            m_contacts.Add(*a, *b, pt.getDistance(), ToVec3(pt.getPositionWorldOnB()));
        }
        // Nothing pushes these pairs apart, so Bullet would keep their old points as the shapes
        // pass through each other; starting afresh each step keeps their contacts exact.
        if (!m_dispatcher->needsResponse(m->getBody0(), m->getBody1())) m->clearManifold();
    }
    m_contacts.Deliver(m_world, m_links);
}

} // namespace pa::detail
