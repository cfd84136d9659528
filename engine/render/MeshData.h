#pragma once

#include "engine/visual/MeshShape.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace pa {

/// One vertex of a built-in mesh. `hullNormal` is the average normal of every vertex at the same
/// place, so that pushing vertices along it grows a closed shell (outlines) even at hard edges.
struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::vec3 hullNormal{0.0f, 1.0f, 0.0f};
};

/// The triangles of one built-in shape, in object space. Triangles wind so that
/// cross(b - a, c - a) points out of the surface.
///
/// Sizes: cube 1 on each side; sphere 1 across; cylinder and capsule 1 across and 2 high; cone
/// 1 across and 1 high (apex up); plane 10 x 10 in x-z facing +y; quad 1 x 1 in x-y facing -z.
/// All are centred on the origin.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    /// Builds the triangles of a shape.
    static MeshData Build(MeshShape shape);
};

} // namespace pa
