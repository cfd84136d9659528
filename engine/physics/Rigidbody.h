#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/BodyDef.h"
#include "engine/physics/PhysicsIds.h"

namespace pa {

class Physics;

/// Makes its object a simulated body. The colliders on the object and on its descendants (down to
/// the next body) move with it. A dynamic body is moved by the physics step and writes its
/// position and rotation back to the transform; a kinematic body follows its transform and pushes
/// dynamic bodies out of its way.
///
/// The physics world never looks into a Rigidbody: it hands over a BodyDef when enabled and again
/// whenever a setting changes, and keeps the id it got back.
class Rigidbody : public Component {
public:
    /// The fields as scene files name them: mass, useGravity, isKinematic, drag, angularDrag,
    /// freezeRotation, continuous.
    static void Describe(TypeBuilder<Rigidbody>& t);

    /// Mass in kilograms (dynamic bodies).
    float mass() const { return m_mass; }
    /// Changes the mass (values below 1e-4 are raised to it).
    void SetMass(float mass);
    /// Whether the world's gravity pulls the body.
    bool useGravity() const { return m_useGravity; }
    /// Switches gravity for this body.
    void SetUseGravity(bool use);
    /// True when the body follows its transform instead of being simulated.
    bool isKinematic() const { return m_isKinematic; }
    /// Switches between kinematic and dynamic at once; a body that turns dynamic starts at rest.
    void SetKinematic(bool kinematic);
    /// Linear damping per second.
    float drag() const { return m_drag; }
    /// Changes the linear damping.
    void SetDrag(float drag);
    /// Angular damping per second.
    float angularDrag() const { return m_angularDrag; }
    /// Changes the angular damping.
    void SetAngularDrag(float drag);
    /// True when the simulation never turns the body.
    bool freezeRotation() const { return m_freezeRotation; }
    /// Stops or allows turning by the simulation.
    void SetFreezeRotation(bool freeze);
    /// True when the body's motion is swept between steps (continuous collision).
    bool continuous() const { return m_continuous; }
    /// Turns continuous collision on for a small fast body (a ball, a bullet): each step sweeps
    /// its solid shapes along their move and stops them where they first touch a solid shape,
    /// so that they cannot pass through a thin wall or a body between two steps. Off by default:
    /// it costs one sweep per shape and step, and slow or large bodies need none.
    void SetContinuous(bool continuous);

    /// Linear velocity in world units per second.
    Vec3 velocity() const;
    /// Sets the linear velocity (ignored by kinematic bodies).
    void SetVelocity(const Vec3& velocity);
    /// Angular velocity in radians per second about world axes.
    Vec3 angularVelocity() const;
    /// Sets the angular velocity (ignored by kinematic bodies).
    void SetAngularVelocity(const Vec3& velocity);
    /// Pushes the body at its centre (no effect on kinematic bodies).
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);

    /// Starts simulating the body (its velocity carries over from before it was disabled).
    void OnEnable() override;
    /// Stops simulating; the colliders become static or join a body further up.
    void OnDisable() override;

    /// Every setting as the physics world is handed it, the velocities included.
    BodyDef bodyDef() const;
    /// The id of the body in the physics world (names nothing while disabled).
    BodyId bodyId() const { return m_body; }

private:
    /// Hands the physics world the settings again (one of them changed).
    void SettingsChanged();
    float m_mass = 1.0f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_freezeRotation = false;
    bool m_continuous = false;
    Vec3 m_velocity{0.0f};
    Vec3 m_angularVelocity{0.0f};
    BodyId m_body;                // names nothing while disabled
    Physics* m_physics = nullptr; // the world's physics while enabled
};

} // namespace pa
