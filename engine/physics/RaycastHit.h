#pragma once

#include "engine/core/Math.h"

namespace pa {

class Collider;
class Rigidbody;
class SceneObject;

/// One collider found by a ray cast or a sphere sweep. The pointers are valid for the current
/// frame.
struct RaycastHit {
    /// The collider hit.
    Collider* collider = nullptr;
    /// The object the collider is on.
    SceneObject* object = nullptr;
    /// The body the collider belongs to (its own or an ancestor's), or nullptr for a static one.
    Rigidbody* rigidbody = nullptr;
    /// Where the ray or the swept sphere touches the collider's surface (world space). For a sweep
    /// that starts overlapping, the point of the collider nearest to the sweep's origin.
    Vec3 point{0.0f};
    /// Surface normal at point; for a sweep that starts overlapping, the reverse sweep direction.
    Vec3 normal{0.0f};
    /// Distance travelled along the direction until the contact; 0 for starting overlaps.
    float distance = 0.0f;
};

} // namespace pa
