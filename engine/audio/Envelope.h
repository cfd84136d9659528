#pragma once

#include "engine/core/TypeRegistry.h"

namespace pa {

/// Attack, decay, sustain, release loudness curve of one synthesised note; times in seconds.
struct Envelope {
    /// The longest a stage may last, in seconds (a sound clip's longest length).
    static constexpr float kMaxSeconds = 60.0f;
    float attack = 0.002f;
    float decay = 0.1f;
    float sustain = 0.0f;
    float release = 0.02f;

    /// Describes the four times and the sustain level for sound files.
    static void Describe(TypeBuilder<Envelope>& t);

    /// Loudness (0..1) at time t of a note whose release begins at `hold` seconds.
    float Level(float t, float hold) const;
};

} // namespace pa
