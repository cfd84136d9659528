#pragma once

#include "engine/audio/MusicStyle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pa {

/// Procedural background music: turns a style into a seamless mono loop at the synth's rate. The
/// melody is composed from the seed over the style's scale and chords; same seed, same track.
class MusicGenerator {
public:
    /// The named style ("hub", "game"), or nullptr when there is none.
    static const MusicStyle* FindStyle(std::string_view name);
    /// Every style name, in a fixed order.
    static const std::vector<std::string>& StyleNames();
    /// Seconds of one pass through the style's chords.
    static double LoopSeconds(const MusicStyle& style);
    /// Composes and renders one loop; note tails that pass the loop's end sound at its start.
    static std::vector<float> Generate(const MusicStyle& style, std::uint32_t seed);
};

} // namespace pa
