/*
 * Converts shapes to and from scene-file names by searching the one table in DescribeEnum, so both
 * directions agree.
 */
#include "engine/visual/MeshShape.h"

namespace pa {

std::string_view MeshShapeName(MeshShape shape) {
    for (const auto& [name, value] : DescribeEnum(shape)) {
        if (value == shape) return name;
    }
    // Reached for Count, which has no table entry.
    return "Unknown";
}

std::optional<MeshShape> MeshShapeFromName(std::string_view name) {
    for (const auto& [shapeName, value] : DescribeEnum(MeshShape{})) {
        if (name == shapeName) return value;
    }
    return std::nullopt;
}

} // namespace pa
