#pragma once

#include "engine/audio/SynthPatch.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pa {

/// Procedural sound: renders layered oscillators with envelopes, sweeps and filters to mono float
/// samples at 48 kHz. Rendering is deterministic: the same patch and seed give the same samples.
class Synth {
public:
    static constexpr int kSampleRate = 48000;

    /// Renders a patch to round(Length() * 48000) samples with its peak brought to patch.level.
    static std::vector<float> Render(const SynthPatch& patch, std::uint32_t seed);
    /// Adds one layer into `target` from layer.start on; samples past the end wrap round to the
    /// start when `wrap` is set (for seamless loops) and are dropped otherwise.
    static void AddLayer(const SynthLayer& layer, std::uint32_t seed, std::span<float> target,
                         bool wrap);
    /// Scales samples so that their peak is `level`; silence stays silence.
    static void Normalize(std::span<float> samples, float level);
    /// Number of samples that `seconds` last at the synth's rate.
    static std::size_t SampleCount(double seconds);
};

} // namespace pa
