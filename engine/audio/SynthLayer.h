#pragma once

#include "engine/audio/Envelope.h"

#include <array>
#include <utility>

namespace pa {

/// One voice of a synthesised sound: an oscillator with a pitch sweep, an optional filter with
/// its own sweep, and a loudness envelope, placed at a time inside the sound.
struct SynthLayer {
    /// The latest a layer may start, and the longest it may hold, in seconds (a sound clip's
    /// longest length).
    static constexpr float kMaxSeconds = 60.0f;
    enum class Wave { Sine, Square, Triangle, Saw, Noise };
    enum class Filter { None, LowPass, HighPass, BandPass };

    Wave wave = Wave::Sine;
    float start = 0.0f;        ///< seconds from the start of the sound
    float hold = 0.1f;         ///< seconds from the layer's start until its release begins
    Envelope envelope;         ///< loudness over the layer
    float gain = 1.0f;         ///< loudness relative to the other layers
    float frequency = 440.0f;  ///< Hz at the start (ignored by noise)
    float frequencyEnd = 0.0f; ///< Hz at the end of the layer; 0 holds the start frequency
    float sweepShape = 1.0f;   ///< above 1 the sweep moves late, below 1 early
    float duty = 0.5f;         ///< high fraction of a square cycle
    float vibratoRate = 0.0f;  ///< Hz
    float vibratoDepth = 0.0f; ///< semitones
    Filter filter = Filter::None;
    float cutoff = 2000.0f;   ///< Hz at the start
    float cutoffEnd = 0.0f;   ///< Hz at the end of the layer; 0 holds the start cutoff
    float resonance = 0.707f; ///< filter quality; 0.707 is flat, higher rings

    /// Seconds from the start of the sound until this layer has fully died away.
    float End() const { return start + hold + envelope.release; }
    /// Describes the voice's fields for sound and music files.
    static void Describe(TypeBuilder<SynthLayer>& t);
};

/// Names of the waves in sound files.
inline constexpr std::array<std::pair<const char*, SynthLayer::Wave>, 5>
DescribeEnum(SynthLayer::Wave) {
    using W = SynthLayer::Wave;
    return {{{"Sine", W::Sine},
             {"Square", W::Square},
             {"Triangle", W::Triangle},
             {"Saw", W::Saw},
             {"Noise", W::Noise}}};
}

/// Names of the filters in sound files.
inline constexpr std::array<std::pair<const char*, SynthLayer::Filter>, 4>
DescribeEnum(SynthLayer::Filter) {
    using F = SynthLayer::Filter;
    return {{{"None", F::None},
             {"LowPass", F::LowPass},
             {"HighPass", F::HighPass},
             {"BandPass", F::BandPass}}};
}

} // namespace pa
