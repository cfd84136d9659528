/*
 * Builds the Bullet world with its helpers, takes it down again and applies gravity. Bullet holds
 * plain pointers to the configuration, dispatcher, broadphase and solver, so they are made before
 * the world and released after it. The world in turn points at collision objects and shapes owned
 * by this scene, which leave it before they are freed.
 */
#include "engine/physics/detail/PhysicsScene.h"

#include "engine/core/World.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/detail/BodyEntity.h"
#include "engine/physics/detail/ClothBody.h"
#include "engine/physics/detail/ColliderProxy.h"
#include "engine/physics/detail/JointSet.h"
#include "engine/physics/detail/LayerDispatcher.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

namespace pa::detail {

namespace {

// Pairs pass the group test and never join two collision objects of the same owner (a body's
// compound and its triggers, or triggers on one static object).
struct PairFilter final : btOverlapFilterCallback {
    // Once a filter callback is installed, Bullet skips its own group and mask test, so it is
    // repeated here, and both directions must agree. The user index identifies the owner: two
    // objects that share one never form a pair.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        return oa->getUserIndex() != ob->getUserIndex();
    }
};

} // namespace

PhysicsScene::PhysicsScene(World& world)
    : m_world(world), m_config(std::make_unique<btSoftBodyRigidBodyCollisionConfiguration>()),
      m_dispatcher(std::make_unique<LayerDispatcher>(m_config.get(), m_layers)),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_dynamics(std::make_unique<btSoftRigidDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(),
                                                            m_solver.get(), m_config.get())),
      m_filter(std::make_unique<PairFilter>()),
      m_joints(std::make_unique<JointSet>(world, *m_dynamics, m_links, m_bodyIds)) {
    m_dynamics->setGravity(ToBt(m_gravity));
    // Soft bodies take their gravity from the world info, rigid bodies from the world, so both are
    // set.
    m_dynamics->getWorldInfo().m_gravity = ToBt(m_gravity);
    // Static objects are brought up to date when they move, not every step.
    m_dynamics->setForceUpdateAllAabbs(false);
    m_dynamics->getPairCache()->setOverlapFilterCallback(m_filter.get());
    world.moveLog().Enable();
}

PhysicsScene::~PhysicsScene() {
    // Constraints and soft bodies go first: they point at the bodies.
    m_joints.reset();
    m_cloths.clear();
    for (auto& p : m_proxies) {
        // An object without a broadphase handle is not in the world and needs no removal.
        if (p->object && p->object->getBroadphaseHandle())
            m_dynamics->removeCollisionObject(p->object.get());
    }
    for (auto& b : m_bodies) {
        RemoveFromWorld(*b);
    }
    m_proxies.clear();
    m_bodies.clear();
    // Bodies may still point at retired shapes, so these are freed after them.
    m_retiredShapes.clear();
    m_dynamics.reset();
    m_solver.reset();
    m_broadphase.reset();
    m_dispatcher.reset();
    m_config.reset();
}

// Movement of transforms is not counted here, since it reaches Sync through the move log.
bool PhysicsScene::HasPendingWork() const {
    return !m_restructure.empty() || !m_dirtyShapes.empty() || !m_pendingRebuild.empty() ||
           m_joints->dirty();
}

void PhysicsScene::SetGravity(const Vec3& gravity) {
    m_gravity = gravity;
    m_dynamics->setGravity(ToBt(gravity));
    m_dynamics->getWorldInfo().m_gravity = ToBt(gravity);
    // Bullet's setGravity overwrites the gravity of awake bodies and passes over sleeping ones, so
    // the settings of every body are applied again afterwards.
    for (auto& b : m_bodies)
        ApplySettings(*b);
}

} // namespace pa::detail
