/*
 * Mirrors the colliders, rigidbodies and cloths of a World in a Bullet world and carries the
 * results back. Most changes are only queued; Sync builds what is queued and then follows the
 * objects that the move log names. Step simulates once and writes the poses of awake dynamic
 * bodies to their transforms, and DeliverContacts passes the contact points on. A solid collider
 * below a body becomes a child of that body's compound, any other gets a collision object of its
 * own. Step and the queries do not sync by themselves, so moved transforms need a Sync first.
 */
#include "engine/physics/detail/PhysicsScene.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/ClothBody.h"
#include "engine/physics/detail/ContinuousSweep.h"
#include "engine/physics/detail/LayerDispatcher.h"
#include "engine/physics/detail/ObjectKind.h"

#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <algorithm>
#include <cmath>

namespace pa::detail {

namespace {

// Broadphase groups: which kinds of collision object may form pairs at all.
enum Group : int { kDynamicGroup = 1, kKinematicGroup = 2, kStaticGroup = 4, kTriggerGroup = 8 };
constexpr int kAllGroups = kDynamicGroup | kKinematicGroup | kStaticGroup | kTriggerGroup;
// Static solids never meet each other; everything else meets everything.
constexpr int kStaticMask = kDynamicGroup | kKinematicGroup | kTriggerGroup;
// A cloth would be pushed by a trigger like by a solid: it meets solids only.
constexpr int kClothMask = kDynamicGroup | kKinematicGroup | kStaticGroup;

// Least half extent or radius, so that a collider of size or scale 0 still gets a shape with some
// volume.
constexpr float kMinExtent = 1e-4f;
constexpr float kBoxMargin = 0.04f;
// Bullet takes a mass of 0 to mean a body that cannot be moved, so a dynamic body has to keep a
// little.
constexpr float kMinMass = 1e-4f;
constexpr float kQuerySlack = 1e-3f;
// Bodies this close to a static collider that moves or goes are woken up.
constexpr float kWakeMargin = 0.1f;

// Pairs pass the group test and never join two collision objects of the same owner (a body's
// compound and its triggers, or triggers on one static object).
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        // Both directions must agree. A trigger (group 8) accepts the group of a cloth, but the
        // cloth's mask is 1 + 2 + 4 = 7 and 8 & 7 is 0, so the two form no pair.
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        return oa->getUserIndex() != ob->getUserIndex();
    }
};

int OwnerId(const SceneObject& o) {
    return static_cast<int>(o.handle().index);
}

// Counts the ancestors: 0 for a root, 2 for a grandchild.
int Depth(const SceneObject& o) {
    int d = 0;
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        ++d;
    return d;
}

btTransform ObjectPose(const SceneObject& o) {
    return ToBt(o.transform().position(), o.transform().rotation());
}

// The centre passes through the whole transform, scale included, but the pose itself has no scale:
// BuildShape works that into the shape.
btTransform ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return ToBt(t.TransformPoint(c.center()), t.rotation());
}

// segA and segB are offsets from the centre in local, so they are turned and then moved. Radius
// and half extents are copied as they are, since local already has the scale in it.
WorldShape Placed(const WorldShape& local, const btTransform& t) {
    WorldShape w = local;
    w.center = ToVec3(t.getOrigin());
    w.rotation = ToQuat(t.getRotation());
    w.segA = w.center + w.rotation * local.segA;
    w.segB = w.center + w.rotation * local.segB;
    return w;
}

// Bullet damps by (1 - d)^dt; a drag of k takes k * dt of the velocity away each step.
float Damping(float drag, float fixedDt) {
    if (drag <= 0.0f || fixedDt <= 0.0f) return 0.0f;
    // With a drag of 2 and steps of 0.02 s, keep is 0.96 and the result 1 - 0.96^50, about 0.87.
    // Bullet's (1 - 0.87)^0.02 then gives the 0.96 back. A drag of 50 or more would leave nothing
    // after one step, hence the 1 below.
    const float keep = 1.0f - drag * fixedDt;
    if (keep <= 0.0f) return 1.0f;
    return 1.0f - std::pow(keep, 1.0f / fixedDt);
}

// Hands the visitor the collision objects whose bounds the ray meets, in the order of the tree and
// not by distance. The visitor is held by reference and must outlive the query.
template <class Visit> struct RayCallback final : btBroadphaseRayCallback {
    explicit RayCallback(Visit& v) : visit(v) {}
    bool process(const btBroadphaseProxy* proxy) override {
        visit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    Visit& visit;
};

template <class Visit> struct AabbCallback final : btBroadphaseAabbCallback {
    explicit AabbCallback(Visit& v) : visit(v) {}
    bool process(const btBroadphaseProxy* proxy) override {
        visit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    Visit& visit;
};

} // namespace

// The dispatcher, world and joints keep plain pointers or references to what they are given.
// Members are initialised in the order of their declaration, so the class must declare m_config
// before m_dispatcher, and all that m_dynamics takes before m_dynamics.
PhysicsScene::PhysicsScene(World& world)
    : m_world(world), m_config(std::make_unique<btSoftBodyRigidBodyCollisionConfiguration>()),
      m_dispatcher(std::make_unique<LayerDispatcher>(m_config.get(), m_layers)),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_dynamics(std::make_unique<btSoftRigidDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(),
                                                            m_solver.get(), m_config.get())),
      m_filter(std::make_unique<PairFilter>()),
      m_joints(std::make_unique<JointSet>(world, *m_dynamics)) {
    m_dynamics->setGravity(ToBt(m_gravity));
    // Soft bodies read their gravity from the world info and not from the dynamics world, so both
    // have to be set, here and in SetGravity.
    m_dynamics->getWorldInfo().m_gravity = ToBt(m_gravity);
    // Static objects are brought up to date when they move, not every step.
    m_dynamics->setForceUpdateAllAabbs(false);
    m_dynamics->getPairCache()->setOverlapFilterCallback(m_filter.get());
    world.moveLog().Enable();
}

PhysicsScene::~PhysicsScene() {
    // Constraints and soft bodies go first: they point at the bodies.
    m_joints.reset();
    // The components may outlive the scene, so their pointers into it are cleared as each record
    // goes.
    for (auto& c : m_cloths)
        c->cloth().m_body = nullptr;
    m_cloths.clear();
    for (auto& p : m_proxies) {
        // Only standalone colliders have an object; a child is in the world through its body.
        if (p->object && p->object->getBroadphaseHandle())
            m_dynamics->removeCollisionObject(p->object.get());
        p->collider->m_proxy = nullptr;
    }
    for (auto& b : m_bodies) {
        RemoveFromWorld(*b);
        b->rigidbody->m_entity = nullptr;
    }
    // Freed only after every body has left the world: RemoveFromWorld reaches neighbouring bodies
    // through their user pointers, which must still name live entities.
    m_proxies.clear();
    m_bodies.clear();
    m_retiredShapes.clear();
    m_dynamics.reset();
    m_solver.reset();
    m_broadphase.reset();
    m_dispatcher.reset();
    m_config.reset();
}

// ----------------------------------------------------------------------------------------------
// Registration

void PhysicsScene::AddCollider(Collider& c) {
    if (c.m_proxy) return;
    auto p = std::make_unique<ColliderProxy>();
    p->collider = &c;
    p->id = m_nextId++;
    // The position in m_proxies, which serves for removal without a search and as the sort key of
    // FlushStructure and CollectMoved.
    p->index = m_proxies.size();
    c.m_proxy = p.get();
    m_links.Add(c.object(), *p);
    // Only queued: shape and collision object are made at the next flush, when the bodies above
    // the collider are known.
    Restructure(*p);
    m_proxies.push_back(std::move(p));
}

void PhysicsScene::RemoveCollider(Collider& c) {
    ColliderProxy* p = c.m_proxy;
    if (!p) return;
    // The body's lists (through Detach), both queues and the links must all forget the proxy
    // before the pop at the end frees it.
    Detach(*p);
    m_dirtyShapes.erase(std::remove(m_dirtyShapes.begin(), m_dirtyShapes.end(), p),
                        m_dirtyShapes.end());
    if (p->restructure)
        m_restructure.erase(std::remove(m_restructure.begin(), m_restructure.end(), p),
                            m_restructure.end());
    c.m_proxy = nullptr;
    m_links.Remove(c.object(), *p);
    const std::size_t i = p->index;
    if (p->shape) m_retiredShapes.push_back(std::move(p->shape));
    // The last proxy fills the gap: with five proxies and i = 1, the one at 4 moves to 1 and takes
    // that index. If p is the last itself, the swap changes nothing.
    std::swap(m_proxies[i], m_proxies.back());
    m_proxies[i]->index = i;
    m_proxies.pop_back();
}

void PhysicsScene::ShapeChanged(Collider& c) {
    ColliderProxy* p = c.m_proxy;
    // The flag stays up until BuildShape lowers it, so several property changes in a row queue the
    // collider once.
    if (!p || p->shapeDirty) return;
    p->shapeDirty = true;
    m_dirtyShapes.push_back(p);
}

void PhysicsScene::ModeChanged(Collider& c) {
    if (c.m_proxy) Restructure(*c.m_proxy);
}

void PhysicsScene::Restructure(ColliderProxy& p) {
    if (p.restructure) return;
    p.restructure = true;
    m_restructure.push_back(&p);
}

void PhysicsScene::RestructureBelow(const SceneObject& root) {
    // The stack is a member so that its memory is reused between calls. The order of the walk does
    // not matter, because FlushStructure sorts what it finds.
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
    // children can have null gaps, which Detach leaves until the next rebuild; triggers has none,
    // since Detach erases from it.
    for (ColliderProxy* p : b.children) {
        if (p) Restructure(*p);
    }
    for (ColliderProxy* p : b.triggers)
        Restructure(*p);
}

void PhysicsScene::AddBody(Rigidbody& rb) {
    if (rb.m_entity) return;
    auto b = std::make_unique<BodyEntity>();
    b->rigidbody = &rb;
    b->index = m_bodies.size();
    b->depth = Depth(rb.object());
    b->kinematic = rb.m_isKinematic;
    // Begins without mass or colliders: ApplySettings gives the mass, and the queued rebuild gives
    // the compound and adds the body to the Bullet world.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &m_emptyShape);
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(b.get());
    b->body->setUserIndex3(kBodyObject);
    b->body->setUserIndex(OwnerId(rb.object()));
    rb.m_entity = b.get();
    m_links.Add(rb.object(), *b);
    ApplySettings(*b);
    // The component keeps the velocities while it has no Bullet body, and RemoveBody stores them
    // there, so a body removed and added again moves on as before. A kinematic body gets its
    // velocity from its moves instead.
    if (!rb.m_isKinematic) {
        b->body->setLinearVelocity(ToBt(rb.m_velocity));
        b->body->setAngularVelocity(ToBt(rb.m_angularVelocity));
    }
    SetBodyPose(*b, true);
    b->pose.Capture(rb.object(), nullptr);
    QueueRebuild(*b);
    m_bodies.push_back(std::move(b));
    // The colliders below may have belonged to a body further up, or to none.
    RestructureBelow(rb.object());
    m_orderDirty = true;
    // b has been moved from by now, so the entity is reached through the component.
    m_joints->BodyArrived(*rb.m_entity);
}

void PhysicsScene::RemoveBody(Rigidbody& rb) {
    BodyEntity* b = rb.m_entity;
    if (!b) return;
    if (!b->kinematic) {
        rb.m_velocity = ToVec3(b->body->getLinearVelocity());
        rb.m_angularVelocity = ToVec3(b->body->getAngularVelocity());
    }
    // Its colliders join a body further up, or become static.
    RestructureAttached(*b);
    // Done by hand and not by Detach, which would queue a rebuild of the very body that is going.
    // Being Unattached also makes sure that the next flush does not take these colliders for
    // already built.
    for (ColliderProxy* p : b->children) {
        if (!p) continue;
        p->mode = ColliderProxy::Mode::Unattached;
        p->body = nullptr;
        p->childIndex = -1;
    }
    // Walks a copy, since Detach erases from b->triggers.
    for (ColliderProxy* p : std::vector<ColliderProxy*>(b->triggers))
        Detach(*p);
    m_joints->BodyGone(*b);
    RemoveFromWorld(*b);
    m_pendingRebuild.erase(std::remove(m_pendingRebuild.begin(), m_pendingRebuild.end(), b),
                           m_pendingRebuild.end());
    rb.m_entity = nullptr;
    m_links.Remove(rb.object(), *b);
    // The compound goes with the entity; the children's shapes wait until the next flush.
    for (ColliderProxy* p : b->children) {
        if (p && p->shape) m_retiredShapes.push_back(std::move(p->shape));
    }
    const std::size_t i = b->index;
    std::swap(m_bodies[i], m_bodies.back());
    m_bodies[i]->index = i;
    m_bodies.pop_back();
    // m_writeBackOrder and m_continuous may still hold the freed entity; the flag makes Step
    // refill both before it reads them.
    m_orderDirty = true;
}

void PhysicsScene::SettingsChanged(Rigidbody& rb) {
    if (rb.m_entity) ApplySettings(*rb.m_entity);
}

void PhysicsScene::KinematicChanged(Rigidbody& rb) {
    BodyEntity* b = rb.m_entity;
    // b->kinematic is the mode the body was built with, m_isKinematic the one now wanted. The
    // flush comes at once because RebuildBody zeroes the velocities on a change of mode: if it
    // waited, it would wipe out velocities set after the switch.
    if (!b || b->kinematic == rb.m_isKinematic) return;
    QueueRebuild(*b);
    FlushStructure();
}

btRigidBody* PhysicsScene::BulletBody(const Rigidbody& rb) const {
    return rb.m_entity ? rb.m_entity->body.get() : nullptr;
}

Rigidbody* PhysicsScene::FindBody(const Collider& c) {
    // Begins at the collider's own object, so a body there wins over one on a parent. A Rigidbody
    // without an entity is passed over and the search goes on upwards.
    for (const SceneObject* o = &c.object(); o; o = o->parent()) {
        for (const auto& comp : o->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && rb->m_entity) return rb;
        }
    }
    return nullptr;
}

void PhysicsScene::SetGravity(const Vec3& gravity) {
    m_gravity = gravity;
    m_dynamics->setGravity(ToBt(gravity));
    m_dynamics->getWorldInfo().m_gravity = ToBt(gravity);
    // Bullet's setGravity passes over sleeping bodies. ApplySettings gives every body its new
    // value, 0 for those that do not use gravity, and wakes it.
    for (auto& b : m_bodies)
        ApplySettings(*b);
}

void PhysicsScene::AddCloth(Cloth& cloth) {
    if (cloth.m_body) return;
    // Distances cached while there was no cloth to keep them fresh may name freed shapes.
    if (m_cloths.empty()) m_dynamics->getWorldInfo().m_sparsesdf.Reset();
    // The cloth joins as kDynamicGroup, so that the mask of static solids accepts it.
    auto body = std::make_unique<ClothBody>(cloth, *m_dynamics, OwnerId(cloth.object()),
                                            kDynamicGroup, kClothMask);
    cloth.m_body = body.get();
    m_cloths.push_back(std::move(body));
}

void PhysicsScene::RemoveCloth(Cloth& cloth) {
    ClothBody* body = cloth.m_body;
    if (!body) return;
    cloth.m_body = nullptr;
    const auto it = std::find_if(m_cloths.begin(), m_cloths.end(),
                                 [body](const auto& c) { return c.get() == body; });
    if (it != m_cloths.end()) m_cloths.erase(it);
}

void PhysicsScene::ClothRemade(Cloth& cloth) {
    RemoveCloth(cloth);
    AddCloth(cloth);
}

void PhysicsScene::ClothSettingsChanged(Cloth& cloth) {
    if (cloth.m_body) cloth.m_body->ApplySettings();
}

// ----------------------------------------------------------------------------------------------
// Structure

void PhysicsScene::QueueRebuild(BodyEntity& b) {
    // A raised flag is not proof enough that the body is queued: FlushStructure may have moved it
    // into its batch already, and then it is queued afresh.
    if (b.rebuild &&
        std::find(m_pendingRebuild.begin(), m_pendingRebuild.end(), &b) != m_pendingRebuild.end())
        return;
    b.rebuild = true;
    m_pendingRebuild.push_back(&b);
}

void PhysicsScene::FlushStructure() {
    if (!m_restructure.empty()) {
        // Only the colliders whose body may have changed, in registration order, as a look at
        // every collider would meet them: the order of attachment shapes Bullet's structures.
        std::sort(
            m_restructure.begin(), m_restructure.end(),
            [](const ColliderProxy* x, const ColliderProxy* y) { return x->index < y->index; });
        // Swapped out so that a collider queued during the loop would land in m_restructure, for
        // the next flush, and not in the list being walked.
        m_restructureBatch.swap(m_restructure);
        for (ColliderProxy* pp : m_restructureBatch) {
            ColliderProxy& p = *pp;
            p.restructure = false;
            Rigidbody* rb = FindBody(*p.collider);
            BodyEntity* body = rb ? rb->m_entity : nullptr;
            const bool trigger = p.collider->isTrigger();
            const auto mode =
                (!trigger && body) ? ColliderProxy::Mode::Child : ColliderProxy::Mode::Standalone;
            // The body is compared as well as the mode, because a trigger stays standalone below
            // any body but remembers which one. A collider moved to another parent under the same
            // body passes this test and keeps its shape.
            if (p.mode == mode && p.body == body && p.builtTrigger == trigger) continue;
            Detach(p);
            Attach(p);
        }
        m_restructureBatch.clear();
    }
    // Comes after the colliders: attaching and detaching them has queued the bodies whose
    // compounds change, and a body that gains three colliders is still rebuilt only once.
    while (!m_pendingRebuild.empty()) {
        std::vector<BodyEntity*> batch;
        batch.swap(m_pendingRebuild);
        for (BodyEntity* b : batch)
            RebuildBody(*b);
    }
    // Joints follow the bodies, as a rebuild takes a body out of the world and adds it again.
    m_joints->Flush();
    // A cloth's collision caches distances by shape: a freed shape's address may come back.
    if (!m_cloths.empty()) {
        for (auto& shape : m_retiredShapes)
            m_dynamics->getWorldInfo().m_sparsesdf.RemoveReferences(shape.get());
    }
    // Freed last, because compounds point at their children's shapes without owning them. The
    // rebuilds above have replaced the compounds that used these.
    m_retiredShapes.clear();
}

void PhysicsScene::Attach(ColliderProxy& p) {
    Collider& c = *p.collider;
    const SceneObject& obj = c.object();
    Rigidbody* rb = FindBody(c);
    BodyEntity* body = rb ? rb->m_entity : nullptr;
    const bool trigger = c.isTrigger();
    p.builtTrigger = trigger;
    p.body = body;
    BuildShape(p, obj.transform().lossyScale());
    if (!trigger && body) {
        p.mode = ColliderProxy::Mode::Child;
        // A provisional place at the end of the list; RebuildBody closes the gaps, numbers the
        // children anew and puts the shape into the compound.
        p.childIndex = static_cast<int>(body->children.size());
        body->children.push_back(&p);
        p.pose.Capture(obj, &body->rigidbody->object());
        QueueRebuild(*body);
        return;
    }
    p.mode = ColliderProxy::Mode::Standalone;
    p.object = std::make_unique<btCollisionObject>();
    p.object->setCollisionShape(p.shape.get());
    p.object->setUserPointer(&p);
    p.object->setUserIndex3(kProxyObject);
    // A trigger below a body takes the body's id, so that PairFilter keeps it apart from the
    // body's own compound and from its other triggers.
    p.object->setUserIndex(OwnerId(body ? body->rigidbody->object() : obj));
    int group = kStaticGroup;
    int mask = kStaticMask;
    if (trigger) {
        p.object->setCollisionFlags(p.object->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Bullet skips a pair in which neither object is active. A trigger that never sleeps
        // therefore goes on meeting bodies that have come to rest inside it.
        p.object->forceActivationState(DISABLE_DEACTIVATION);
        group = kTriggerGroup;
        mask = kAllGroups;
        if (body) body->triggers.push_back(&p);
    } else {
        // Asleep, so that the step leaves its bounds alone; Sync moves it when its transform does.
        p.object->forceActivationState(ISLAND_SLEEPING);
    }
    p.pose.Capture(obj, nullptr);
    // Placed before it is added, so that Bullet takes its first bounds at the right pose. With no
    // broadphase handle yet, PlaceStandalone wakes nobody; that is left to the call after the
    // adding.
    PlaceStandalone(p);
    m_dynamics->addCollisionObject(p.object.get(), group, mask);
    if (!trigger) WakeAround(*p.object);
}

void PhysicsScene::Detach(ColliderProxy& p) {
    if (p.mode == ColliderProxy::Mode::Child && p.body) {
        BodyEntity& b = *p.body;
        // The place is emptied and not erased: the childIndex of the other children, and the child
        // indices in Bullet's contacts, count on the positions until RebuildBody closes the gap.
        if (p.childIndex >= 0 && static_cast<std::size_t>(p.childIndex) < b.children.size())
            b.children[static_cast<std::size_t>(p.childIndex)] = nullptr;
        // The body's compound still holds the shape until the body is rebuilt.
        if (p.shape) m_retiredShapes.push_back(std::move(p.shape));
        QueueRebuild(b);
    } else if (p.mode == ColliderProxy::Mode::Standalone) {
        // Must come before the removal, which takes away the bounds that WakeAround searches.
        // Without it, sleeping bodies that rested on this collider would stay hanging in the air.
        if (!p.builtTrigger) WakeAround(*p.object);
        m_dynamics->removeCollisionObject(p.object.get());
        p.object.reset();
        if (p.shape) m_retiredShapes.push_back(std::move(p.shape));
        if (p.body) {
            auto& t = p.body->triggers;
            t.erase(std::remove(t.begin(), t.end(), &p), t.end());
        }
    }
    p.mode = ColliderProxy::Mode::Unattached;
    p.body = nullptr;
    p.childIndex = -1;
}

void PhysicsScene::BuildShape(ColliderProxy& p, const Vec3& scale) {
    const Collider& c = *p.collider;
    // Mirrored scales count by their size alone, as do negative sizes, radii and heights below.
    const Vec3 s = glm::abs(scale);
    WorldShape local;
    std::unique_ptr<btCollisionShape> shape;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        // size is the full edge: a size of 2 at scale 3 gives a half extent of 3.
        const Vec3 h = glm::max(glm::abs(box->size()) * s * 0.5f, Vec3(kMinExtent));
        local.kind = WorldShape::Kind::Box;
        local.halfExtents = h;
        auto b = std::make_unique<btBoxShape>(ToBt(h));
        // Bullet takes the margin of a box out of its extents, so it has to stay below the
        // thinnest one: half extents of (1, 0.02, 1) get 0.01, not 0.04.
        b->setMargin(std::min(kBoxMargin, 0.5f * std::min({h.x, h.y, h.z})));
        shape = std::move(b);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        // A sphere cannot be stretched, so the largest scale counts for all axes: a radius of 0.5
        // at scale (1, 3, 2) becomes 1.5.
        const float r =
            std::max(std::fabs(sphere->radius()) * std::max({s.x, s.y, s.z}), kMinExtent);
        local.kind = WorldShape::Kind::Sphere;
        local.radius = r;
        shape = std::make_unique<btSphereShape>(r);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        const int axis = static_cast<int>(capsule->direction());
        // The height scales along the capsule's axis, the radius by the larger of the two scales
        // across it.
        const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        const float r = std::max(std::fabs(capsule->radius()) * across, kMinExtent);
        const float length = std::max(std::fabs(capsule->height()) * s[axis], 2.0f * r);
        // height includes both caps, whereas Bullet wants the distance between the cap centres. A
        // height of 2 with a radius of 0.5 gives half = 0.5 and so a distance of 1. A height below
        // the diameter was raised to it above, which gives half = 0, a sphere.
        const float half = 0.5f * length - r;
        Vec3 dir{0.0f};
        dir[axis] = 1.0f;
        local.kind = WorldShape::Kind::Capsule;
        local.radius = r;
        local.segA = -dir * half;
        local.segB = dir * half;
        if (axis == 0)
            shape = std::make_unique<btCapsuleShapeX>(r, 2.0f * half);
        else if (axis == 1)
            shape = std::make_unique<btCapsuleShape>(r, 2.0f * half);
        else
            shape = std::make_unique<btCapsuleShapeZ>(r, 2.0f * half);
    } else {
        // Any other type of collider gets a tiny sphere, so that p.shape is set in every case.
        shape = std::make_unique<btSphereShape>(kMinExtent);
        local.radius = kMinExtent;
    }
    // A compound may still point at the old shape; it goes once the bodies are rebuilt.
    if (p.shape) m_retiredShapes.push_back(std::move(p.shape));
    p.shape = std::move(shape);
    p.local = local;
    // Keeps the signed scale as given, because the callers compare it with lossyScale and not with
    // its absolute value.
    p.builtScale = scale;
    p.shapeDirty = false;
}

void PhysicsScene::RebuildBody(BodyEntity& b) {
    b.rebuild = false;
    // Out of the world first: shape, mass and mode change below, and Bullet takes group and mask
    // only when a body is added.
    RemoveFromWorld(b);
    Rigidbody& rb = *b.rigidbody;
    const SceneObject& obj = rb.object();

    std::vector<ColliderProxy*> kids;
    for (ColliderProxy* p : b.children) {
        if (p) kids.push_back(p);
    }
    b.children = kids;
    const btTransform bodyPose = ObjectPose(obj);
    const btTransform toBody = bodyPose.inverse();
    // With more than eight children the compound keeps a bounds tree over them; for fewer, a plain
    // loop over the children does.
    auto compound = std::make_unique<btCompoundShape>(kids.size() > 8);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        ColliderProxy& p = *kids[i];
        const SceneObject& po = p.collider->object();
        const Vec3 scale = po.transform().lossyScale();
        if (p.shapeDirty || !p.shape || scale != p.builtScale) BuildShape(p, scale);
        p.childIndex = static_cast<int>(i);
        // The child's pose as seen from the body. Its scale is already in the shape and in the
        // centre, so the compound itself has none.
        p.childLocal = toBody * ColliderPose(*p.collider);
        p.pose.Capture(po, &obj);
        compound->addChildShape(p.childLocal, p.shape.get());
    }
    // Has to come before the assignment to b.compound, which frees the compound the body has
    // pointed at until now.
    b.body->setCollisionShape(kids.empty() ? static_cast<btCollisionShape*>(&m_emptyShape)
                                           : compound.get());
    b.compound = std::move(compound);

    if (b.kinematic != rb.m_isKinematic) {
        // Either way the body starts the new mode at rest.
        b.kinematic = rb.m_isKinematic;
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        rb.m_velocity = Vec3(0.0f);
        rb.m_angularVelocity = Vec3(0.0f);
        m_orderDirty = true;
    }
    // Needed before the adding too, since Bullet sorts a body by its mass and flags as it is
    // added.
    ApplySettings(b);
    SetBodyPose(b, true);
    b.pose.Capture(obj, nullptr);
    int group = b.kinematic ? kKinematicGroup : kDynamicGroup;
    int mask = kAllGroups;
    if (kids.empty()) group = mask = 0; // nothing to touch: simulated, never paired
    m_dynamics->addRigidBody(b.body.get(), group, mask);
    // Kinematic bodies stay awake to push; dynamic ones sleep once at rest.
    b.body->forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    ApplySettings(b); // adding resets the body's gravity
    b.inWorld = true;
    UpdateChildWorlds(b);
}

void PhysicsScene::RemoveFromWorld(BodyEntity& b) {
    if (!b.inWorld) return;
    // While the body is still in the broadphase, so that whatever leaned on it can be found and
    // wakes up.
    WakeAround(*b.body);
    m_dynamics->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void PhysicsScene::ApplySettings(BodyEntity& b) {
    const Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    // The mode as built, not the one the component asks for: only RebuildBody switches it, with
    // the body out of the world.
    const bool kinematic = b.kinematic;
    if (b.continuous != rb.m_continuous) {
        b.continuous = rb.m_continuous;
        m_orderDirty = true;
    }
    if (kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        const float mass = std::max(rb.m_mass, kMinMass);
        // Used while the body has no colliders to derive an inertia from. An inertia of 0 would
        // tell Bullet that the body cannot be turned at all.
        btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
        if (body.getCollisionShape() != &m_emptyShape)
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(mass, inertia);
    }
    body.updateInertiaTensor();
    const float dt = m_world.time().fixedDeltaTime;
    // Worked out for the present fixedDeltaTime; the body keeps these values until its settings
    // are applied again.
    body.setDamping(Damping(rb.m_drag, dt), Damping(rb.m_angularDrag, dt));
    body.setAngularFactor(rb.m_freezeRotation ? 0.0f : 1.0f);
    // The angular factor of 0 stops new spin but leaves the spin the body already has, so that is
    // cleared as well.
    if (rb.m_freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
    int flags = body.getFlags();
    // Without the flag, Bullet would give the body the world's gravity again when it is added or
    // when the world's gravity changes.
    if (rb.m_useGravity && !kinematic) {
        body.setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(m_gravity));
    } else {
        body.setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.activate(true);
}

// ----------------------------------------------------------------------------------------------
// Placement

void PhysicsScene::SetBodyPose(BodyEntity& b, bool resetInterpolation) {
    const btTransform pose = ObjectPose(b.rigidbody->object());
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        // The step turns the move since the last step into the kinematic body's velocity.
        body.setWorldTransform(pose);
        // With both poses equal the next step sees no move, so a body just built or rebuilt pushes
        // nothing. FollowBody passes false, and there the distance moved does become a velocity.
        if (resetInterpolation) body.setInterpolationWorldTransform(pose);
    } else {
        body.setCenterOfMassTransform(pose);
    }
    body.activate(true);
}

void PhysicsScene::PlaceStandalone(ColliderProxy& p) {
    const btTransform pose = ColliderPose(*p.collider);
    const bool inWorld = p.object->getBroadphaseHandle() != nullptr;
    // Wakes the bodies around the old place, which may have lost their support, and after the move
    // those around the new place, which may now be touched.
    if (inWorld && !p.builtTrigger) WakeAround(*p.object);
    p.object->setWorldTransform(pose);
    p.world = Placed(p.local, pose);
    if (!inWorld) return;
    // The automatic update of all bounds is turned off in the constructor, so a moved object has
    // to refresh its own.
    m_dynamics->updateSingleAabb(p.object.get());
    if (!p.builtTrigger) WakeAround(*p.object);
}

void PhysicsScene::WakeAround(const btCollisionObject& object) {
    const btBroadphaseProxy* handle = object.getBroadphaseHandle();
    if (!handle) return;
    const btVector3 pad(kWakeMargin, kWakeMargin, kWakeMargin);
    auto wake = [&](const btCollisionObject* other) {
        // Checked before the user pointer is read: only objects marked kBodyObject point to a
        // BodyEntity, the others to a record of another type.
        if (other == &object || other->getUserIndex3() != kBodyObject) return;
        auto* b = static_cast<BodyEntity*>(other->getUserPointer());
        if (!b->kinematic && !b->body->isActive()) b->body->activate(true);
    };
    AabbCallback<decltype(wake)> cb(wake);
    m_broadphase->aabbTest(handle->m_aabbMin - pad, handle->m_aabbMax + pad, cb);
}

void PhysicsScene::PlaceChild(ColliderProxy& p) {
    BodyEntity& b = *p.body;
    const SceneObject& po = p.collider->object();
    // A new scale needs a new shape, which a change of the child's transform cannot give. The
    // collider goes onto the dirty list, which Sync works through after the moves, so the rebuild
    // still happens in the same Sync.
    if (po.transform().lossyScale() != p.builtScale) {
        ShapeChanged(*p.collider);
        return;
    }
    p.childLocal = ObjectPose(b.rigidbody->object()).inverse() * ColliderPose(*p.collider);
    // A child attached since the last rebuild may have no place in the compound yet; the rebuild
    // will give it one.
    if (b.compound && p.childIndex >= 0 && p.childIndex < b.compound->getNumChildShapes())
        b.compound->updateChildTransform(p.childIndex, p.childLocal, true);
}

// Refreshes the world shapes that the queries test. It has to follow every change of the body's
// pose or of a childLocal, or rays would hit the children where they used to be.
void PhysicsScene::UpdateChildWorlds(BodyEntity& b) {
    const btTransform& t = b.body->getWorldTransform();
    for (ColliderProxy* p : b.children) {
        if (p) p->world = Placed(p->local, t * p->childLocal);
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
                    // Moved roots may overlap, as when a parent and its child were both moved; the
                    // flag, lowered again in Sync, keeps each record in the list once.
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
        // A new place in the hierarchy can change the depth, and with it the order in which Step
        // writes poses back.
        RestructureAttached(b);
        m_orderDirty = true;
        b.depth = Depth(obj);
    }
    b.pose.Capture(obj, nullptr);
    SetBodyPose(b, false);
    for (ColliderProxy* p : b.children) {
        if (p) PlaceChild(*p);
    }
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
    // Only queued: the code below still places the collider by its present attachment, and the
    // flush at the end of Sync moves it to the new one if that differs.
    if (change == PoseWatch::Change::Reparented) Restructure(p);
    const SceneObject& obj = p.collider->object();
    if (p.mode == ColliderProxy::Mode::Standalone) {
        p.pose.Capture(obj, nullptr);
        if (obj.transform().lossyScale() != p.builtScale)
            ShapeChanged(*p.collider);
        else
            PlaceStandalone(p);
    } else {
        BodyEntity& b = *p.body;
        p.pose.Capture(obj, &b.rigidbody->object());
        PlaceChild(p);
        if (b.inWorld) m_dynamics->updateSingleAabb(b.body.get());
        UpdateChildWorlds(b);
    }
}

void PhysicsScene::Sync() {
    // The first flush settles which body each collider belongs to before any move is applied; the
    // one at the end builds what the moves and dirty shapes have queued.
    FlushStructure();
    CollectMoved();
    // Bodies before colliders: FollowCollider places a child's world shape by the body's Bullet
    // pose, which must be up to date by then.
    for (BodyEntity* b : m_movedBodies) {
        b->moved = false;
        FollowBody(*b);
    }
    m_movedBodies.clear();
    for (ColliderProxy* p : m_movedProxies) {
        p->moved = false;
        FollowCollider(*p);
    }
    m_movedProxies.clear();
    for (ColliderProxy* p : m_dirtyShapes) {
        // A child's shape is renewed by its body's rebuild, where shapeDirty calls for it. An
        // Unattached collider needs nothing here, because Attach builds its shape anyway.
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

// ----------------------------------------------------------------------------------------------
// Stepping and contacts

void PhysicsScene::WriteBack(BodyEntity& b) {
    const btTransform& t = b.body->getWorldTransform();
    SceneObject& obj = b.rigidbody->object();
    obj.transform().SetPosition(ToVec3(t.getOrigin()));
    obj.transform().SetRotation(ToQuat(t.getRotation()));
    // Captured after the writing, so that the next Sync does not take the scene's own write for a
    // move by someone else.
    b.pose.Capture(obj, nullptr);
    // Bullet takes the bounds before it moves the bodies, so without this the queries would search
    // them where the step began.
    m_dynamics->updateSingleAabb(b.body.get());
    UpdateChildWorlds(b);
}

void PhysicsScene::Step(float dt) {
    if (m_orderDirty) {
        m_writeBackOrder.clear();
        m_continuous.clear();
        for (auto& b : m_bodies) {
            // Kinematic bodies follow their transforms and are never written back.
            if (b->kinematic) continue;
            m_writeBackOrder.push_back(b.get());
            if (b->continuous) m_continuous.push_back(b.get());
        }
        // Parents first: writing a parent's pose carries its children along, so a child body
        // written earlier would be dragged off its own pose. Depths 2, 0, 1 are written as 0, 1,
        // 2, and equal depths keep their order in m_bodies.
        std::stable_sort(
            m_writeBackOrder.begin(), m_writeBackOrder.end(),
            [](const BodyEntity* x, const BodyEntity* y) { return x->depth < y->depth; });
        m_orderDirty = false;
    }
    // The poses before the step, index for index with m_continuous, where the sweeps of
    // ClampContinuous begin.
    m_continuousFrom.clear();
    for (const BodyEntity* b : m_continuous)
        m_continuousFrom.push_back(b->body->getWorldTransform());
    for (auto& c : m_cloths)
        c->BeforeStep(dt);
    // With 0 as the number of substeps Bullet takes one step of exactly dt, without saving up time
    // or interpolating; a dt of practically 0 takes none.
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
        // A second write-back for this body: the one in Step has stored the pose beyond the point
        // of contact.
        WriteBack(b);
    }
}

ColliderProxy* PhysicsScene::Resolve(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex3() == kProxyObject)
        return static_cast<ColliderProxy*>(object->getUserPointer());
    if (object->getUserIndex3() != kBodyObject) return nullptr;
    const auto* b = static_cast<const BodyEntity*>(object->getUserPointer());
    // The index comes from a contact point and names a child of the compound; it fits b->children
    // because RebuildBody numbers both alike. The result is null for a child detached since then.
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
            // Null for cloths and for children that are gone.
            if (!a || !b || a == b) continue;
            // Bullet also keeps points of shapes that are close but do not touch, so the distance
            // handed on can be above 0; overlap makes it negative.
            m_contacts.Add(*a, *b, pt.getDistance(), ToVec3(pt.getPositionWorldOnB()));
        }
        // Nothing pushes these pairs apart, so Bullet would keep their old points as the shapes
        // pass through each other; starting afresh each step keeps their contacts exact.
        if (!m_dispatcher->needsResponse(m->getBody0(), m->getBody1())) m->clearManifold();
    }
    m_contacts.Deliver(m_world);
}

// ----------------------------------------------------------------------------------------------
// Queries

bool PhysicsScene::Accepts(const ColliderProxy& p, LayerMask mask, bool hitTriggers) const {
    if (!hitTriggers && p.collider->isTrigger()) return false;
    // Bit n of the mask stands for layer n: a mask of 5 accepts layers 0 and 2.
    return (mask >> p.collider->object().layer()) & 1u;
}

RaycastHit PhysicsScene::MakeHit(const ColliderProxy& p, const ShapeHit& h) const {
    RaycastHit hit;
    hit.collider = p.collider;
    hit.object = &p.collider->object();
    // p.body is set for triggers below a body too, so a hit on one also names the rigidbody.
    hit.rigidbody = p.body ? p.body->rigidbody : nullptr;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    return hit;
}

// A distance beyond which nothing can be hit: the way to the farthest corner of the box around all
// bounds, plus pad and 1. It turns an endless ray into a finite one. For a box from -1 to 1 on
// each axis, seen from its centre with a pad of 0, that is 1.73 + 1 = 2.73.
float PhysicsScene::Reach(const Vec3& origin, float pad) const {
    btVector3 lo, hi;
    m_broadphase->getBroadphaseAabb(lo, hi);
    float far = 0.0f;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the corner: i = 5 takes hi.x, lo.y and hi.z.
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
        // The broadphase knows only the bounds of the whole compound, so every child is offered
        // and test has to sort them out.
        for (ColliderProxy* p : b->children) {
            if (p) test(*p);
        }
    };
    const btVector3 padding(pad, pad, pad);
    // Without a path there is no ray to follow, so a box around the point is searched instead;
    // SphereCast uses this for a sphere that stays in place.
    if (distance <= 0.0f) {
        AabbCallback<decltype(visit)> cb(visit);
        m_broadphase->aabbTest(
            ToBt(from) - padding - btVector3(kQuerySlack, kQuerySlack, kQuerySlack),
            ToBt(from) + padding + btVector3(kQuerySlack, kQuerySlack, kQuerySlack), cb);
        return;
    }
    RayCallback<decltype(visit)> cb(visit);
    for (int i = 0; i < 3; ++i) {
        // Bullet's bounds test multiplies by the inverse direction, and a component of 0 gets a
        // huge number in place of a division by 0. A component of -0.5 gives -2 and the sign 1,
        // which makes the ray enter by the upper bound.
        cb.m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0f;
    }
    // Bounds may end exactly where the ray does; the exact test decides.
    const float reach = distance + kQuerySlack;
    cb.m_lambda_max = reach;
    // The sweep of a sphere is searched as a ray against bounds widened by pad on every side. The
    // end point takes dir to be of unit length.
    m_broadphase->rayTest(ToBt(from), ToBt(from + dir * reach), cb, -padding, padding);
}

void PhysicsScene::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, LayerMask mask,
                           bool hitTriggers, bool nearestOnly, std::vector<RaycastHit>& out) {
    const float distance = std::min(maxDistance, Reach(origin, 0.0f));
    // Written this way round so that a distance that is not a number is turned away too.
    if (!(distance > 0.0f)) return;
    const ColliderProxy* best = nullptr;
    ShapeHit bestHit;
    bestHit.distance = distance;
    Candidates(origin, dir, distance, 0.0f, [&](const ColliderProxy& p) {
        if (!Accepts(p, mask, hitTriggers)) return;
        ShapeHit h;
        // When only the nearest hit counts, the limit shrinks to the best one so far. Candidates
        // come in no order of distance, so the rest must still be tried.
        if (!RayEnter(p.world, origin, dir, nearestOnly ? bestHit.distance : distance, h)) return;
        if (nearestOnly) {
            // The first hit counts even at exactly the full distance; after that a tie keeps the
            // one found earlier.
            if (best && h.distance >= bestHit.distance) return;
            best = &p;
            bestHit = h;
        } else {
            // Added in the order of the walk, not by distance; out is not cleared first.
            out.push_back(MakeHit(p, h));
        }
    });
    if (nearestOnly && best) out.push_back(MakeHit(*best, bestHit));
}

void PhysicsScene::SphereCast(const Vec3& origin, float radius, const Vec3& dir, float maxDistance,
                              LayerMask mask, bool hitTriggers, std::vector<RaycastHit>& out) {
    float distance = std::min(maxDistance, Reach(origin, radius));
    // Where Raycast gives up, a sphere without a way to go is still tested where it stands, at
    // distance 0.
    if (!(distance > 0.0f) || glm::dot(dir, dir) == 0.0f) distance = 0.0f;
    Candidates(origin, dir, distance, radius, [&](const ColliderProxy& p) {
        if (!Accepts(p, mask, hitTriggers)) return;
        ShapeHit h;
        if (SphereSweep(p.world, origin, radius, dir, distance, h)) out.push_back(MakeHit(p, h));
    });
}

} // namespace pa::detail
