// The store: colliders, bodies and cloths coming and going, and the settings of bodies.
#include "engine/core/World.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyEntity.h"
#include "engine/physics/detail/ClothBody.h"
#include "engine/physics/detail/ColliderProxy.h"
#include "engine/physics/detail/CollisionGroups.h"
#include "engine/physics/detail/JointSet.h"
#include "engine/physics/detail/ObjectKind.h"
#include "engine/physics/detail/PhysicsScene.h"
#include "engine/physics/detail/Poses.h"

#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <algorithm>
#include <cmath>
#include <optional>

namespace pa::detail {

namespace {

// Keeps colliders, bodies and cloths under ids, and turns body settings into Bullet ones. Adding
// or changing a collider or body mostly just queues it, on m_restructure, m_dirtyShapes or
// m_pendingRebuild; FlushStructure and Sync do the building later. Those queues hold raw pointers,
// so removal must clear them before the entity is destroyed. Shapes given up go to
// m_retiredShapes, because a compound may point at them until the next flush.
constexpr float kMinMass = 1e-4f;

// Bullet damps by (1 - d)^dt; a drag of k takes k * dt of the velocity away each step.
float Damping(float drag, float fixedDt) {
    // A zero step would also divide by zero below.
    if (drag <= 0.0f || fixedDt <= 0.0f) return 0.0f;
    const float keep = 1.0f - drag * fixedDt;
    // Drag 50 at a step of 0.02 already takes the whole velocity; beyond that, pow would get a
    // negative base.
    if (keep <= 0.0f) return 1.0f;
    // Drag 2 at a step of 0.02 keeps 0.96 per step; 0.96^50 is about 0.13, so the damping is 0.87,
    // and Bullet's 0.13^0.02 gives 0.96 back.
    return 1.0f - std::pow(keep, 1.0f / fixedDt);
}

} // namespace

// Only registers the collider; FlushStructure finds its body and calls Attach. The ids and links
// hold the proxy's raw address, which stays valid when the owning pointer moves into m_proxies.
ShapeId PhysicsScene::AddCollider(Collider& c, const ShapeDef& def) {
    auto p = std::make_unique<ColliderProxy>();
    p->collider = &c;
    p->def = def;
    p->serial = m_nextSerial++;
    p->index = m_proxies.size();
    p->handle = m_shapeIds.Insert(p.get());
    m_links.Add(c.object(), *p);
    Restructure(*p);
    const ShapeId id = p->handle;
    m_proxies.push_back(std::move(p));
    return id;
}

void PhysicsScene::RemoveCollider(ShapeId id) {
    ColliderProxy* const* found = m_shapeIds.Find(id);
    if (!found) return;
    ColliderProxy* p = *found;
    // Must run while the proxy is still intact: it reads the mode and body to free the compound
    // slot or the standalone object.
    Detach(*p);
    // Searched whatever the flag says, since BuildShape clears shapeDirty without taking the proxy
    // off this list.
    m_dirtyShapes.erase(std::remove(m_dirtyShapes.begin(), m_dirtyShapes.end(), p),
                        m_dirtyShapes.end());
    if (p->restructure)
        m_restructure.erase(std::remove(m_restructure.begin(), m_restructure.end(), p),
                            m_restructure.end());
    m_shapeIds.Erase(id);
    m_links.Remove(p->collider->object(), *p);
    const std::size_t i = p->index;
    // Detach has already retired the shape of an attached collider; this covers one that was
    // unattached but still held a shape.
    if (p->shape) m_retiredShapes.push_back(std::move(p->shape));
    // The last proxy fills the gap and takes over its index, so removal shifts nothing else. For
    // the last proxy itself the swap changes nothing.
    std::swap(m_proxies[i], m_proxies.back());
    m_proxies[i]->index = i;
    m_proxies.pop_back();
}

void PhysicsScene::SetShape(ShapeId id, const ShapeDef& def) {
    ColliderProxy* const* found = m_shapeIds.Find(id);
    if (!found) return;
    ColliderProxy& p = **found;
    const bool modeChanged = p.def.isTrigger != def.isTrigger;
    p.def = def;
    // The query store keeps its own copy of the trigger flag, which would otherwise be out of date
    // until the next rebuild.
    m_queries.Renew(p);
    // A switch of mode moves the collider between the body and a collision object of its own;
    // anything else builds the shape afresh.
    if (modeChanged)
        Restructure(p);
    else
        MarkShapeDirty(p);
}

void PhysicsScene::MarkShapeDirty(ColliderProxy& p) {
    if (p.shapeDirty) return;
    p.shapeDirty = true;
    m_dirtyShapes.push_back(&p);
}

// Queueing too much is cheap: FlushStructure skips a collider whose mode, body and trigger state
// turn out unchanged.
void PhysicsScene::Restructure(ColliderProxy& p) {
    if (p.restructure) return;
    p.restructure = true;
    m_restructure.push_back(&p);
}

// Covers root itself and its whole subtree, even below nested bodies. The visiting order is free,
// as FlushStructure sorts by index.
void PhysicsScene::RestructureBelow(const SceneObject& root) {
    m_restructureWalk.assign(1, &root);
    while (!m_restructureWalk.empty()) {
        const SceneObject* o = m_restructureWalk.back();
        m_restructureWalk.pop_back();
        m_links.Visit(
            *o, [](BodyEntity&) {}, [&](ColliderProxy& p) { Restructure(p); });
        m_restructureWalk.insert(m_restructureWalk.end(), o->children().begin(),
                                 o->children().end());
    }
}

void PhysicsScene::RestructureAttached(const BodyEntity& b) {
    for (ColliderProxy* p : b.children) {
        // Detach leaves null slots in children until the body is rebuilt; triggers are erased
        // outright.
        if (p) Restructure(*p);
    }
    for (ColliderProxy* p : b.triggers)
        Restructure(*p);
}

BodyId PhysicsScene::AddBody(Rigidbody& rb, const BodyDef& def) {
    auto b = std::make_unique<BodyEntity>();
    b->rigidbody = &rb;
    b->def = def;
    // Bullet takes zero mass to mean an immovable body, so a dynamic one needs a floor.
    b->def.mass = std::max(def.mass, kMinMass);
    b->index = m_bodies.size();
    b->depth = Depth(rb.object());
    b->kinematic = def.isKinematic;
    // Mass and shape are placeholders: ApplySettings sets the mass, and RebuildBody the compound.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &m_emptyShape);
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(b.get());
    // WakeAround casts the user pointer to BodyEntity only if it finds this tag.
    b->body->setUserIndex3(kBodyObject);
    b->body->setUserIndex(OwnerId(rb.object()));
    b->handle = m_bodyIds.Insert(b.get());
    m_links.Add(rb.object(), *b);
    ApplySettings(*b);
    if (!def.isKinematic) {
        b->body->setLinearVelocity(ToBt(def.velocity));
        b->body->setAngularVelocity(ToBt(def.angularVelocity));
    }
    SetBodyPose(*b, true);
    b->pose.Capture(rb.object(), nullptr);
    // The body enters the Bullet world only when this rebuild is flushed.
    QueueRebuild(*b);
    BodyEntity& added = *b;
    m_bodies.push_back(std::move(b));
    // The colliders below may have belonged to a body further up, or to none.
    RestructureBelow(rb.object());
    m_orderDirty = true;
    m_joints->BodyArrived(added);
    return added.handle;
}

// Returns the last velocities of a dynamic body, or nothing for a kinematic body or an unknown id.
std::optional<BodyMotion> PhysicsScene::RemoveBody(BodyId id) {
    BodyEntity* const* found = m_bodyIds.Find(id);
    if (!found) return std::nullopt;
    BodyEntity* b = *found;
    Rigidbody& rb = *b->rigidbody;
    std::optional<BodyMotion> motion;
    if (!b->kinematic)
        motion =
            BodyMotion{ToVec3(b->body->getLinearVelocity()), ToVec3(b->body->getAngularVelocity())};
    // Its colliders join a body further up, or become static.
    RestructureAttached(*b);
    // Unattached by hand, not through Detach, which would empty the slots that RemoveFromWorld
    // needs to take these colliders out of the query store.
    for (ColliderProxy* p : b->children) {
        if (!p) continue;
        p->mode = ColliderProxy::Mode::Unattached;
        p->body = nullptr;
        p->childIndex = -1;
    }
    // Loops over a copy, because Detach erases from b->triggers.
    for (ColliderProxy* p : std::vector<ColliderProxy*>(b->triggers))
        Detach(*p);
    m_joints->BodyGone(*b);
    RemoveFromWorld(*b);
    m_pendingRebuild.erase(std::remove(m_pendingRebuild.begin(), m_pendingRebuild.end(), b),
                           m_pendingRebuild.end());
    m_bodyIds.Erase(id);
    m_links.Remove(rb.object(), *b);
    // The compound goes with the entity; the children's shapes wait until the next flush.
    for (ColliderProxy* p : b->children) {
        if (p && p->shape) m_retiredShapes.push_back(std::move(p->shape));
    }
    const std::size_t i = b->index;
    std::swap(m_bodies[i], m_bodies.back());
    m_bodies[i]->index = i;
    m_bodies.pop_back();
    m_orderDirty = true;
    return motion;
}

void PhysicsScene::SetBody(BodyId id, const BodyDef& def) {
    BodyEntity* b = FindBody(id);
    if (!b) return;
    const bool modeChanged = def.isKinematic != b->def.isKinematic;
    // The velocities are those the body was added with; from then on Bullet holds them.
    const BodyDef kept = b->def;
    b->def = def;
    b->def.mass = std::max(def.mass, kMinMass);
    b->def.velocity = kept.velocity;
    b->def.angularVelocity = kept.angularVelocity;
    if (!modeChanged) {
        ApplySettings(*b);
        return;
    }
    // A switch of mode rebuilds the body at once.
    if (b->kinematic == def.isKinematic) return;
    // The kinematic flag still holds the built mode; RebuildBody sees that it differs from def and
    // switches, zeroing the velocities.
    QueueRebuild(*b);
    // This flushes all queued structure work, not just this body's.
    FlushStructure();
}

BodyEntity* PhysicsScene::FindBody(BodyId id) const {
    BodyEntity* const* found = m_bodyIds.Find(id);
    return found ? *found : nullptr;
}

ClothId PhysicsScene::AddCloth(Cloth& owner, const ClothDef& def) {
    // Distances cached while there was no cloth to keep them fresh may name freed shapes.
    if (m_cloths.empty()) m_dynamics->getWorldInfo().m_sparsesdf.Reset();
    auto body = std::make_unique<ClothBody>(owner, def, *m_dynamics, OwnerId(owner.object()),
                                            kDynamicGroup, kClothMask);
    const ClothId id = m_clothIds.Insert(body.get());
    m_cloths.push_back(std::move(body));
    return id;
}

void PhysicsScene::RemoveCloth(ClothId id) {
    ClothBody* const* found = m_clothIds.Find(id);
    if (!found) return;
    ClothBody* body = *found;
    m_clothIds.Erase(id);
    const auto it = std::find_if(m_cloths.begin(), m_cloths.end(),
                                 [body](const auto& c) { return c.get() == body; });
    if (it != m_cloths.end()) m_cloths.erase(it);
}

void PhysicsScene::SetCloth(ClothId id, const ClothDef& def) {
    if (ClothBody* const* found = m_clothIds.Find(id)) (*found)->SetSettings(def);
}

const ClothNodes* PhysicsScene::ClothNodesOf(ClothId id) const {
    ClothBody* const* found = m_clothIds.Find(id);
    return found ? &(*found)->nodes() : nullptr;
}

void PhysicsScene::QueueRebuild(BodyEntity& b) {
    // The flag alone is not enough: FlushStructure swaps the list into a batch, where bodies
    // awaiting their turn are flagged but no longer listed.
    if (b.rebuild &&
        std::find(m_pendingRebuild.begin(), m_pendingRebuild.end(), &b) != m_pendingRebuild.end())
        return;
    b.rebuild = true;
    m_pendingRebuild.push_back(&b);
}

// Follows the built mode in b.kinematic, not def.isKinematic. RebuildBody calls it both before and
// after adding the body to the world, so repeating it must do no harm.
void PhysicsScene::ApplySettings(BodyEntity& b) {
    const BodyDef& rb = b.def;
    btRigidBody& body = *b.body;
    const bool kinematic = b.kinematic;
    if (b.continuous != rb.continuous) {
        b.continuous = rb.continuous;
        m_orderDirty = true;
    }
    if (kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        const float mass = std::max(rb.mass, kMinMass);
        // Stands in while the body has no colliders: a mass of 10 gives 1 about each axis. A real
        // shape overwrites it.
        btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
        if (body.getCollisionShape() != &m_emptyShape)
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(mass, inertia);
    }
    body.updateInertiaTensor();
    const float dt = m_world.time().fixedDeltaTime;
    body.setDamping(Damping(rb.drag, dt), Damping(rb.angularDrag, dt));
    body.setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
    // A zero angular factor blocks new spin but does not stop spin already there.
    if (rb.freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
    int flags = body.getFlags();
    if (rb.useGravity && !kinematic) {
        // Without the flag, adding a body to the world gives it the world's gravity.
        body.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(m_gravity));
    } else {
        body.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // A sleeping body would not react to the new settings until something else woke it.
    body.activate(true);
}

} // namespace pa::detail
