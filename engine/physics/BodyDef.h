#pragma once

#include "engine/core/Math.h"

namespace pa {

/// How a push given to a body treats its vector.
enum class ForceMode {
    Force,          ///< a force in newtons, applied over the next physics step
    Acceleration,   ///< an acceleration, applied over the next step whatever the mass
    Impulse,        ///< an impulse, changing the velocity at once by impulse / mass
    VelocityChange, ///< a change of velocity at once, whatever the mass
};

/// What a Rigidbody hands the physics world: every setting of the body, read whole when the body
/// is enabled and whenever one of them changes.
struct BodyDef {
    /// Kilograms (dynamic bodies), never below 1e-4.
    float mass = 1.0f;
    bool useGravity = true;
    /// Follows its transform instead of being simulated.
    bool isKinematic = false;
    /// Linear and angular damping per second.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    /// The simulation never turns the body.
    bool freezeRotation = false;
    /// Its moves are swept between steps.
    bool continuous = false;
    /// The velocities a dynamic body starts with when it is added.
    Vec3 velocity{0.0f};
    Vec3 angularVelocity{0.0f};
};

/// How a dynamic body was moving when it left the physics world.
struct BodyMotion {
    Vec3 velocity{0.0f};
    Vec3 angularVelocity{0.0f};
};

} // namespace pa
