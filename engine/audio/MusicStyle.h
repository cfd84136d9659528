#pragma once

#include "engine/audio/SynthLayer.h"

#include <string>
#include <vector>

namespace pa {

/// The recipe of a looping background track: key, tempo, chord progression and the rhythm of
/// each part, and the voices that play them. Rhythms are written 16 steps to a bar and cycle bar
/// by bar. Games ship their styles in their sound clip files.
struct MusicStyle {
    float tempo = 120.0f;    ///< beats per minute, four beats to a bar
    int root = 60;           ///< MIDI note of the key's tonic
    std::vector<int> scale;  ///< semitone offsets of the scale degrees above the root
    std::vector<int> chords; ///< scale degree of each bar's chord; the loop is one pass of them
    /// Bass line: 'R' chord root, '5' its fifth, 'O' the root an octave up, '-' holds, '.' rests.
    std::string bass;
    /// Lead rhythm: 'x' a new melody note, '-' holds it, '.' rests.
    std::string lead;
    std::string kick;     ///< 'x' a kick drum hit
    std::string snare;    ///< 'x' a snare hit
    std::string hat;      ///< 'x' a closed hi-hat hit
    SynthLayer bassVoice; ///< wave, envelope, filter and gain of the bass notes
    SynthLayer leadVoice; ///< wave, envelope, filter and gain of the melody notes
    SynthLayer padVoice;  ///< held chord tones under each bar; gain 0 leaves the pad out
    std::vector<SynthLayer> kickSound;  ///< layers of one kick hit (their starts are offsets)
    std::vector<SynthLayer> snareSound; ///< layers of one snare hit
    std::vector<SynthLayer> hatSound;   ///< layers of one hi-hat hit
    float drumGain = 1.0f;              ///< loudness of the drums relative to the other parts
    float level = 0.7f;                 ///< peak amplitude of the finished loop

    /// Describes the style's fields for music files.
    static void Describe(TypeBuilder<MusicStyle>& t);
};

} // namespace pa
