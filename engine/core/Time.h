#pragma once

#include <cstdint>

namespace pa {

/// Clock of one world, advanced by World::Step.
struct Time {
    /// Seconds of the current frame.
    float deltaTime = 0.0f;
    /// Frame time smoothed over recent frames.
    float smoothDeltaTime = 0.0f;
    /// Seconds of game time since the world started, at the start of this frame's update.
    float time = 0.0f;
    /// Length of one physics step.
    float fixedDeltaTime = 0.02f;
    /// Frames stepped so far; 1 during the first frame.
    std::int64_t frameCount = 0;
    /// Game time as a double, for waits that must not drift.
    double timeExact = 0.0;
    /// Seconds since the world started, time spent paused included (input scripts keep to it).
    double runTimeExact = 0.0;
};

} // namespace pa
