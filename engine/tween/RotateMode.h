#pragma once

namespace pa {

/// How a rotation tween towards Euler angles travels.
enum class RotateMode {
    /// Takes the shorter way to the target orientation (never more than 180 degrees).
    Shortest,
    /// Turns the whole difference of the Euler angles, start to end, component by component, so
    /// (0, 0, 0) to (-15, 0, 0) turns -15 degrees and (0, 0, 0) to (0, 720, 0) turns twice around.
    /// The start angles are the object's Euler angles as the transform reports them, in [0, 360).
    Full,
};

} // namespace pa
