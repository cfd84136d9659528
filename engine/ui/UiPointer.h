#pragma once

#include "engine/core/Math.h"

namespace pa {

/// The primary pointer (mouse or first touch) as the UI sees it in one frame.
struct UiPointer {
    /// Screen pixels, origin bottom left, y up.
    Vec2 position{0.0f};
    /// Held this frame.
    bool down = false;
    /// Went down this frame.
    bool pressed = false;
    /// Came up this frame.
    bool released = false;
};

} // namespace pa
