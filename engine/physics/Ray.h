#pragma once

#include "engine/core/Math.h"

namespace pa {

/// A half-line from origin along a unit direction (world space).
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};

    /// The point distance units along the ray.
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace pa
