#pragma once

#include "engine/core/Math.h"

namespace pa {

class Component;
class SceneObject;

/// The other side of a trigger or collision contact, as delivered to contact hooks.
struct Contact {
    /// The other collider component.
    Component* otherCollider = nullptr;
    /// The object of the other collider.
    SceneObject* otherObject = nullptr;
    /// The layer of the other collider's object.
    int otherLayer = 0;
    /// A point of the contact in world space (collisions only).
    Vec3 point{0.0f};
};

} // namespace pa
