/*
 * Picks the builder for a collider shape by its kind; a value that matches no case is built as a
 * sphere.
 */
#include "engine/physics/detail/shapes/ShapeBuilder.h"

namespace pa::detail {

BuiltShape BuildShape(const ShapeDef& def, const Vec3& scale) {
    switch (def.kind) {
    case ShapeDef::Kind::Box:
        return BuildBox(def, scale);
    case ShapeDef::Kind::Capsule:
        return BuildCapsule(def, scale);
    case ShapeDef::Kind::Sphere:
        break;
    }
    return BuildSphere(def, scale);
}

} // namespace pa::detail
