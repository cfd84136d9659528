#pragma once

namespace pa {

/// How a looping tween begins its next loop.
enum class LoopType {
    /// Jumps back to the start value and plays again.
    Restart,
    /// Plays forwards, then backwards, alternately.
    Yoyo,
    /// Each loop starts where the last one ended and adds the same change again.
    Incremental,
};

} // namespace pa
