#pragma once

#include "engine/core/Math.h"

namespace pa {

/// An axis-aligned rectangle in screen pixels (origin bottom left, y up).
struct UiRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    /// Width and height.
    Vec2 size() const { return max - min; }
    /// The middle point.
    Vec2 center() const { return (min + max) * 0.5f; }
    /// True when p lies inside or on the border.
    bool Contains(const Vec2& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

} // namespace pa
