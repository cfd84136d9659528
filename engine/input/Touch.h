#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace pa {

/// Where a touch is in its life during the current frame.
enum class TouchPhase : std::uint8_t {
    Began,      ///< the finger went down this frame
    Moved,      ///< the finger moved this frame
    Stationary, ///< the finger is down and did not move this frame
    Ended,      ///< the finger was lifted this frame (the touch is gone next frame)
    Canceled,   ///< the system took the touch away this frame (gone next frame)
};

/// One finger on the screen as seen during the current frame.
struct Touch {
    /// Stable id of the finger for as long as it touches.
    int fingerId = 0;
    /// Screen position in pixels (origin bottom left, y up).
    Vec2 position{0.0f};
    /// Movement since the previous frame in pixels.
    Vec2 deltaPosition{0.0f};
    /// The touch's phase this frame.
    TouchPhase phase = TouchPhase::Began;
};

} // namespace pa
