#pragma once

#include "engine/audio/SynthPatch.h"

#include <string>
#include <string_view>
#include <vector>

namespace pa {

/// The named sound effects of the arcade, designed as synth patches ("pop", "coin", "win", ...).
class SoundPresets {
public:
    /// The preset with this name, or nullptr when there is none.
    static const SynthPatch* Find(std::string_view name);
    /// Every preset name, in a fixed order.
    static const std::vector<std::string>& Names();
};

} // namespace pa
