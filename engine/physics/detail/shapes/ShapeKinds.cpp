// The table of shape kinds. A new kind of shape is a file in this folder that defines its
// ShapeKind, its name in ShapeDef::Kind, and its line here.
#include "engine/physics/detail/ShapeGeometry.h"

namespace pa::detail {

extern const ShapeKind kBoxShape, kSphereShape, kCapsuleShape;

const ShapeKind* const kShapeKinds[] = {
    &kBoxShape,     // ShapeDef::Kind::Box
    &kSphereShape,  // ShapeDef::Kind::Sphere
    &kCapsuleShape, // ShapeDef::Kind::Capsule
};

} // namespace pa::detail
