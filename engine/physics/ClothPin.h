#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace pa {

/// Holds one node of a Cloth at a point of another object: the node moves with the object and
/// nothing else moves it. A pin whose target is gone lets its node go.
struct ClothPin {
    /// The node, row * columns + column.
    int node = 0;
    /// The object the node is held to.
    Ref<SceneObject> target;
    /// The point in the target's local space.
    Vec3 offset{0.0f};

    /// The fields as scene files name them: node, target, offset.
    static void Describe(TypeBuilder<ClothPin>& t);
};

} // namespace pa
