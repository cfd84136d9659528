#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace pa {

/// What a collider hands the physics world: a plain description of its shape, read whole when the
/// collider is enabled and whenever one of its values changes. Sizes are in the object's local
/// space; the object's scale is applied by the physics world.
struct ShapeDef {
    /// Which shape; each kind is one file behind the physics world, which builds it and answers
    /// queries about it, found through a table in the order of this list.
    enum class Kind : std::uint8_t { Box, Sphere, Capsule };

    Kind kind = Kind::Sphere;
    /// Reports contacts only, never pushes anything.
    bool isTrigger = false;
    /// Centre of the shape in the object's local space.
    Vec3 center{0.0f};
    /// Box: full edge lengths.
    Vec3 size{1.0f};
    /// Sphere and capsule: the radius (a sphere of radius 0 is the smallest shape there is).
    float radius = 0.0f;
    /// Capsule: full length from tip to tip.
    float height = 2.0f;
    /// Capsule: the local axis it runs along (0 x, 1 y, 2 z).
    int axis = 1;
};

} // namespace pa
