/*
 * Holds a body's settings and velocities and passes them to its Bullet body while it is registered
 * with the scene, which m_entity being set shows. Setting changes are stored first and then
 * announced to the scene. Velocities are read from Bullet while registered and from the members
 * otherwise.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/detail/PhysicsScene.h"

#include <algorithm>

namespace pa {

namespace {
// Bullet treats a mass of zero as static, so a dynamic body's mass must stay above it.
constexpr float kMinMass = 1e-4f;
}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    // Fields go through the setters, so loaded values get the same limits as values set from code:
    // a drag of -1 becomes 0.
    t.Field("mass", &Rigidbody::mass, &Rigidbody::SetMass);
    t.Field("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetKinematic);
    t.Field("drag", &Rigidbody::drag, &Rigidbody::SetDrag);
    t.Field("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag);
    t.Field("freezeRotation", &Rigidbody::freezeRotation, &Rigidbody::SetFreezeRotation);
    t.Field("continuous", &Rigidbody::continuous, &Rigidbody::SetContinuous);
}

void Rigidbody::SetMass(float mass) {
    m_mass = std::max(mass, kMinMass);
    if (m_entity) world().Service<Physics>().scene().SettingsChanged(*this);
}

void Rigidbody::SetUseGravity(bool use) {
    m_useGravity = use;
    if (m_entity) world().Service<Physics>().scene().SettingsChanged(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Without this return, setting the mode the body already has would wipe the stored velocities
    // of an unregistered body.
    if (m_isKinematic == kinematic) return;
    m_isKinematic = kinematic;
    // No Bullet body exists yet, so clearing the members is enough to make the body start at rest;
    // a registered one is handled by KinematicChanged.
    if (!m_entity) {
        m_velocity = Vec3(0.0f);
        m_angularVelocity = Vec3(0.0f);
        return;
    }
    world().Service<Physics>().scene().KinematicChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
    m_drag = std::max(drag, 0.0f);
    if (m_entity) world().Service<Physics>().scene().SettingsChanged(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    m_angularDrag = std::max(drag, 0.0f);
    if (m_entity) world().Service<Physics>().scene().SettingsChanged(*this);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    m_freezeRotation = freeze;
    if (m_entity) world().Service<Physics>().scene().SettingsChanged(*this);
}

void Rigidbody::SetContinuous(bool continuous) {
    m_continuous = continuous;
    if (m_entity) world().Service<Physics>().scene().SettingsChanged(*this);
}

Vec3 Rigidbody::velocity() const {
    if (!m_entity) return m_velocity;
    return detail::ToVec3(m_entity->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    if (m_isKinematic) return;
    m_velocity = velocity;
    if (m_entity) {
        m_entity->body->setLinearVelocity(detail::ToBt(velocity));
        // Bullet does not move a sleeping body, so the new velocity would have no effect until
        // something woke it.
        m_entity->body->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (!m_entity) return m_angularVelocity;
    return detail::ToVec3(m_entity->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
    if (m_isKinematic) return;
    // A frozen body stores zero as well, so no spin is left over for when it is unfrozen.
    m_angularVelocity = m_freezeRotation ? Vec3(0.0f) : velocity;
    if (m_entity) {
        m_entity->body->setAngularVelocity(detail::ToBt(m_angularVelocity));
        m_entity->body->activate(true);
    }
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    // A force on an unregistered body is dropped, not kept for later.
    if (m_isKinematic || !m_entity) return;
    btRigidBody& body = *m_entity->body;
    const float mass = std::max(m_mass, kMinMass);
    switch (mode) {
    case ForceMode::Force:
        body.applyCentralForce(detail::ToBt(force));
        break;
    case ForceMode::Acceleration:
        // Bullet divides the force by the mass, so multiplying first cancels it: an acceleration
        // of 3 on a mass of 2 is applied as a force of 6.
        body.applyCentralForce(detail::ToBt(force * mass));
        break;
    case ForceMode::Impulse:
        // Divided by the mass at once: an impulse of 10 on a mass of 2 adds 5 to the velocity.
        body.applyCentralImpulse(detail::ToBt(force));
        break;
    case ForceMode::VelocityChange:
        body.setLinearVelocity(body.getLinearVelocity() + detail::ToBt(force));
        break;
    }
    body.activate(true);
}

void Rigidbody::OnEnable() {
    world().Service<Physics>().scene().AddBody(*this);
}

void Rigidbody::OnDisable() {
    // The physics service may be absent here, and then there is no scene to leave.
    if (auto* physics = world().FindService<Physics>()) physics->scene().RemoveBody(*this);
}

} // namespace pa
