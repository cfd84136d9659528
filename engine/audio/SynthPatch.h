#pragma once

#include "engine/audio/SynthLayer.h"

#include <vector>

namespace pa {

/// A complete synthesised sound: layers mixed together and brought to a peak level.
struct SynthPatch {
    std::vector<SynthLayer> layers;
    float level = 0.8f; ///< peak amplitude of the rendered sound, 0..1

    /// Describes the layers and level for sound files.
    static void Describe(TypeBuilder<SynthPatch>& t);

    /// Seconds until the last layer has died away.
    float Length() const;
    /// Returns a copy with every frequency and cutoff multiplied by `factor`.
    SynthPatch Transposed(float factor) const;
    /// Returns a copy with every time (starts, holds, envelopes) multiplied by `factor`.
    SynthPatch Stretched(float factor) const;
};

} // namespace pa
