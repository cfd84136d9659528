/*
 * Keeps a body's settings and velocities in plain members and mirrors them to the physics world
 * while the component is enabled. A setter stores its value first, then SettingsChanged passes on
 * the whole BodyDef, or does nothing while m_physics is null. Velocities are read from the physics
 * world while enabled and from the members otherwise. OnDisable copies the last motion into the
 * members, and the next OnEnable hands it over again through bodyDef.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

#include <algorithm>

namespace pa {

namespace {
// Floor for the mass: Bullet takes a mass of 0 to mean a body that does not move, so 0 and
// negative values are raised to this.
constexpr float kMinMass = 1e-4f;
}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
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
    SettingsChanged();
}

void Rigidbody::SetUseGravity(bool use) {
    m_useGravity = use;
    SettingsChanged();
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Setting the mode the body already has must not stop it, so the velocity reset below runs on
    // a real change only.
    if (m_isKinematic == kinematic) return;
    m_isKinematic = kinematic;
    // Either way the body starts the new mode at rest.
    m_velocity = Vec3(0.0f);
    m_angularVelocity = Vec3(0.0f);
    SettingsChanged();
}

void Rigidbody::SetDrag(float drag) {
    m_drag = std::max(drag, 0.0f);
    SettingsChanged();
}

void Rigidbody::SetAngularDrag(float drag) {
    m_angularDrag = std::max(drag, 0.0f);
    SettingsChanged();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    m_freezeRotation = freeze;
    SettingsChanged();
}

void Rigidbody::SetContinuous(bool continuous) {
    m_continuous = continuous;
    SettingsChanged();
}

void Rigidbody::SettingsChanged() {
    if (m_physics) m_physics->SetBody(m_body, bodyDef());
}

BodyDef Rigidbody::bodyDef() const {
    BodyDef def;
    def.mass = m_mass;
    def.useGravity = m_useGravity;
    def.isKinematic = m_isKinematic;
    def.drag = m_drag;
    def.angularDrag = m_angularDrag;
    def.freezeRotation = m_freezeRotation;
    def.continuous = m_continuous;
    def.velocity = m_velocity;
    def.angularVelocity = m_angularVelocity;
    return def;
}

Vec3 Rigidbody::velocity() const {
    return m_physics ? m_physics->BodyVelocity(m_body) : m_velocity;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    if (m_isKinematic) return;
    // Stored even while disabled, so a velocity set before OnEnable still reaches the new body
    // through bodyDef.
    m_velocity = velocity;
    if (m_physics) m_physics->SetBodyVelocity(m_body, velocity);
}

Vec3 Rigidbody::angularVelocity() const {
    return m_physics ? m_physics->BodyAngularVelocity(m_body) : m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
    if (m_isKinematic) return;
    // With rotation frozen, zero is both stored and sent, whatever was asked for.
    m_angularVelocity = m_freezeRotation ? Vec3(0.0f) : velocity;
    if (m_physics) m_physics->SetBodyAngularVelocity(m_body, m_angularVelocity);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    // Unlike a velocity, a force is not remembered: one added while disabled is dropped.
    if (m_isKinematic || !m_physics) return;
    m_physics->AddBodyForce(m_body, force, mode);
}

void Rigidbody::OnEnable() {
    // A second call while enabled would add another body and lose the id of the first.
    if (m_physics) return;
    m_physics = &world().Service<Physics>();
    m_body = m_physics->AddBody(*this, bodyDef());
}

void Rigidbody::OnDisable() {
    if (!m_physics) return;
    // The physics world may be gone already when the world is torn down.
    if (world().FindService<Physics>() == m_physics) {
        // If RemoveBody returns no motion, the members keep the velocities they held.
        if (const auto motion = m_physics->RemoveBody(m_body)) {
            m_velocity = motion->velocity;
            m_angularVelocity = motion->angularVelocity;
        }
    }
    // From here on the velocity getters read the members again, and a repeated OnDisable returns
    // at its first line.
    m_physics = nullptr;
    m_body = {};
}

} // namespace pa
