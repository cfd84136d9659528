#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace pa {

class Rigidbody;

/// What a joint hands the physics world: its kind and every setting, read whole when the joint is
/// enabled and whenever one of them changes.
struct JointDef {
    /// Which constraint binds the bodies (None: a bare joint, which never binds).
    enum class Kind : std::uint8_t { None, Ball, Hinge, Fixed };

    Kind kind = Kind::None;
    /// The other body; none for the world.
    Ref<Rigidbody> connectedBody;
    /// A connected body was named: once it is destroyed the joint never binds again.
    bool hadConnection = false;
    /// The joint's point in its own object's space.
    Vec3 anchor{0.0f};
    /// The joint's point in the connected object's space (world space without one).
    Vec3 connectedAnchor{0.0f};
    /// The connected point is taken from where the anchor is when the joint binds.
    bool autoConnectedAnchor = true;
    /// The linked bodies still collide with each other.
    bool enableCollision = false;
    /// Ball: the twist axis; hinge: the axis it turns about (own object's space).
    Vec3 axis{1.0f, 0.0f, 0.0f};
    /// Ball: swing and twist limits in degrees (180: free).
    float swingLimit = 180.0f;
    float twistLimit = 180.0f;
    /// Hinge: whether the angle is limited, and its limits in degrees.
    bool useLimits = false;
    float minAngle = -90.0f;
    float maxAngle = 90.0f;
};

} // namespace pa
