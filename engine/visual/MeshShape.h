#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pa {

/// The built-in meshes a mesh renderer can show; small models are composed of these in templates.
enum class MeshShape : std::uint8_t { Cube, Sphere, Cylinder, Capsule, Cone, Plane, Quad, Count };

/// Name used for a shape in scene files ("Cube", "Sphere", ...).
std::string_view MeshShapeName(MeshShape shape);

/// Shape for a scene-file name; none when the name is not a known shape.
std::optional<MeshShape> MeshShapeFromName(std::string_view name);

} // namespace pa
