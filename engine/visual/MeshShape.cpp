#include "engine/visual/MeshShape.h"

#include <array>

namespace pa {

namespace {
constexpr std::array<std::string_view, static_cast<std::size_t>(MeshShape::Count)> kNames = {
    "Cube", "Sphere", "Cylinder", "Capsule", "Cone", "Plane", "Quad"};
} // namespace

std::string_view MeshShapeName(MeshShape shape) {
    auto index = static_cast<std::size_t>(shape);
    return index < kNames.size() ? kNames[index] : std::string_view("Unknown");
}

std::optional<MeshShape> MeshShapeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<MeshShape>(i);
    }
    return std::nullopt;
}

} // namespace pa
