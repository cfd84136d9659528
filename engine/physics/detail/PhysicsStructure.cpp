// Structure: which collision object or compound child stands for each collider, rebuilt
// lazily when colliders, bodies or trigger modes change.
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyEntity.h"
#include "engine/physics/detail/ColliderProxy.h"
#include "engine/physics/detail/CollisionGroups.h"
#include "engine/physics/detail/JointSet.h"
#include "engine/physics/detail/ObjectKind.h"
#include "engine/physics/detail/PhysicsScene.h"
#include "engine/physics/detail/Poses.h"
#include "engine/physics/detail/shapes/ShapeBuilder.h"

#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <algorithm>
#include <cmath>

namespace pa::detail {

void PhysicsScene::FlushStructure() {
    if (!m_restructure.empty()) {
        // Only the colliders whose body may have changed, in registration order, as a look at
        // every collider would meet them: the order of attachment shapes Bullet's structures.
        std::sort(
            m_restructure.begin(), m_restructure.end(),
            [](const ColliderProxy* x, const ColliderProxy* y) { return x->index < y->index; });
        m_restructureBatch.swap(m_restructure);
        for (ColliderProxy* pp : m_restructureBatch) {
            ColliderProxy& p = *pp;
            p.restructure = false;
            BodyEntity* body = BodyAbove(p.collider->object());
            const bool trigger = p.def.isTrigger;
            const auto mode =
                (!trigger && body) ? ColliderProxy::Mode::Child : ColliderProxy::Mode::Standalone;
            if (p.mode == mode && p.body == body && p.builtTrigger == trigger) continue;
            Detach(p);
            Attach(p);
        }
        m_restructureBatch.clear();
    }
    while (!m_pendingRebuild.empty()) {
        std::vector<BodyEntity*> batch;
        batch.swap(m_pendingRebuild);
        for (BodyEntity* b : batch)
            RebuildBody(*b);
    }
    m_joints->Flush();
    // A cloth's collision caches distances by shape: a freed shape's address may come back.
    if (!m_cloths.empty()) {
        for (auto& shape : m_retiredShapes)
            m_dynamics->getWorldInfo().m_sparsesdf.RemoveReferences(shape.get());
    }
    m_retiredShapes.clear();
}

void PhysicsScene::Attach(ColliderProxy& p) {
    const SceneObject& obj = p.collider->object();
    BodyEntity* body = BodyAbove(obj);
    const bool trigger = p.def.isTrigger;
    p.builtTrigger = trigger;
    p.body = body;
    BuildShape(p, obj.transform().lossyScale());
    if (!trigger && body) {
        p.mode = ColliderProxy::Mode::Child;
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
    p.object->setUserIndex(OwnerId(body ? body->rigidbody->object() : obj));
    int group = kStaticGroup;
    int mask = kStaticMask;
    if (trigger) {
        p.object->setCollisionFlags(p.object->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        p.object->forceActivationState(DISABLE_DEACTIVATION);
        group = kTriggerGroup;
        mask = kAllGroups;
        if (body) body->triggers.push_back(&p);
    } else {
        // Asleep, so that the step leaves its bounds alone; Sync moves it when its transform does.
        p.object->forceActivationState(ISLAND_SLEEPING);
    }
    p.pose.Capture(obj, nullptr);
    PlaceStandalone(p);
    m_dynamics->addCollisionObject(p.object.get(), group, mask);
    m_queries.Place(p);
    if (!trigger) WakeAround(*p.object);
}

void PhysicsScene::Detach(ColliderProxy& p) {
    m_queries.Remove(p);
    if (p.mode == ColliderProxy::Mode::Child && p.body) {
        BodyEntity& b = *p.body;
        if (p.childIndex >= 0 && static_cast<std::size_t>(p.childIndex) < b.children.size())
            b.children[static_cast<std::size_t>(p.childIndex)] = nullptr;
        // The body's compound still holds the shape until the body is rebuilt.
        if (p.shape) m_retiredShapes.push_back(std::move(p.shape));
        QueueRebuild(b);
    } else if (p.mode == ColliderProxy::Mode::Standalone) {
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
    BuiltShape built = detail::BuildShape(p.def, glm::abs(scale));
    // A compound may still point at the old shape; it goes once the bodies are rebuilt.
    if (p.shape) m_retiredShapes.push_back(std::move(p.shape));
    p.shape = std::move(built.shape);
    p.local = built.local;
    p.builtScale = scale;
    p.shapeDirty = false;
}

void PhysicsScene::RebuildBody(BodyEntity& b) {
    b.rebuild = false;
    RemoveFromWorld(b);
    const SceneObject& obj = b.rigidbody->object();

    std::vector<ColliderProxy*> kids;
    for (ColliderProxy* p : b.children) {
        if (p) kids.push_back(p);
    }
    b.children = kids;
    const btTransform bodyPose = ObjectPose(obj);
    const btTransform toBody = bodyPose.inverse();
    auto compound = std::make_unique<btCompoundShape>(kids.size() > 8);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        ColliderProxy& p = *kids[i];
        const SceneObject& po = p.collider->object();
        const Vec3 scale = po.transform().lossyScale();
        if (p.shapeDirty || !p.shape || scale != p.builtScale) BuildShape(p, scale);
        p.childIndex = static_cast<int>(i);
        p.childLocal = toBody * ShapePose(po, p.def.center);
        p.pose.Capture(po, &obj);
        compound->addChildShape(p.childLocal, p.shape.get());
    }
    b.body->setCollisionShape(kids.empty() ? static_cast<btCollisionShape*>(&m_emptyShape)
                                           : compound.get());
    b.compound = std::move(compound);

    if (b.kinematic != b.def.isKinematic) {
        // Either way the body starts the new mode at rest.
        b.kinematic = b.def.isKinematic;
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        m_orderDirty = true;
    }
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
    for (ColliderProxy* p : b.children) {
        if (p) m_queries.Remove(*p);
    }
    WakeAround(*b.body);
    m_dynamics->removeRigidBody(b.body.get());
    b.inWorld = false;
}

} // namespace pa::detail
