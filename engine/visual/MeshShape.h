#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace pa {

/// The built-in meshes a mesh renderer can show; small models are composed of these in templates.
/// Sizes: cube 1 on each side; sphere 1 across; cylinder and capsule 1 across and 2 high; cone 1
/// across and 1 high (apex up); plane 10 x 10 in x-z facing +y; quad 1 x 1 in x-y facing -z.
enum class MeshShape : std::uint8_t { Cube, Sphere, Cylinder, Capsule, Cone, Plane, Quad, Count };

/// Names of the shapes in scene files ("Cube", "Sphere", ...).
inline constexpr std::array<std::pair<const char*, MeshShape>, 7> DescribeEnum(MeshShape) {
    return {{{"Cube", MeshShape::Cube},
             {"Sphere", MeshShape::Sphere},
             {"Cylinder", MeshShape::Cylinder},
             {"Capsule", MeshShape::Capsule},
             {"Cone", MeshShape::Cone},
             {"Plane", MeshShape::Plane},
             {"Quad", MeshShape::Quad}}};
}

/// Name used for a shape in scene files ("Cube", "Sphere", ...).
std::string_view MeshShapeName(MeshShape shape);

/// Shape for a scene-file name; none when the name is not a known shape.
std::optional<MeshShape> MeshShapeFromName(std::string_view name);

} // namespace pa
