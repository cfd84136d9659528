#pragma once

#include "engine/core/Math.h"
#include "engine/physics/ClothPin.h"

#include <cstdint>
#include <vector>

namespace pa {

/// What a cloth hands the physics world: its rest layout and every setting, read whole when the
/// cloth is enabled and whenever a setting changes (a new layout makes the soft body afresh).
struct ClothDef {
    /// Nodes along the patch's local x and z; node (column, row) is row * columns + column.
    int columns = 0;
    int rows = 0;
    /// Node positions in world space and their unit normals, by node index.
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    /// Node indices, three per triangle; the two triangles of a cell follow each other.
    std::vector<std::uint32_t> triangles;
    /// Mass of the whole cloth, spring stiffness (0..1), damping (0..1) and the distance kept
    /// from colliders.
    float mass = 1.0f;
    float stiffness = 1.0f;
    float damping = 0.01f;
    float thickness = 0.05f;
    /// The pins holding nodes to other objects.
    std::vector<ClothPin> pins;
};

/// Where the nodes of a simulated cloth are, in world space, as of the last physics step.
struct ClothNodes {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals; // unit, facing the patch's +y side
};

} // namespace pa
