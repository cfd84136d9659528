#pragma once

#include "engine/audio/MusicStyle.h"

#include <cstdint>
#include <vector>

namespace pa {

/// Procedural background music: turns a style into a seamless mono loop at the synth's rate. The
/// melody is composed from the seed over the style's scale and chords; same seed, same track.
class MusicGenerator {
public:
    /// Seconds of one pass through the style's chords.
    static double LoopSeconds(const MusicStyle& style);
    /// Composes and renders one loop; note tails that pass the loop's end sound at its start.
    static std::vector<float> Generate(const MusicStyle& style, std::uint32_t seed);
};

} // namespace pa
