/*
 * Builds the arcade's sound effects in code as synth patches and looks them up by name. Strike and
 * Held make single layers, Filtered adds a filter to one, and a function for each sound combines
 * such layers with a peak level. Table calls these functions once, on first use, and keeps the
 * results for Find and Names. Layer gains matter only relative to each other, since rendering
 * scales the mixed sound to the patch's level.
 */
#include "engine/audio/SoundPresets.h"

#include <utility>

namespace pa {

namespace {

using Wave = SynthLayer::Wave;
using Filter = SynthLayer::Filter;

// A struck note: rises over `attack`, falls to nothing over `decay`, then a short release tail.
SynthLayer Strike(Wave wave, float start, float freq, float freqEnd, float attack, float decay,
                  float gain, float release = 0.01f) {
    SynthLayer l;
    l.wave = wave;
    l.start = start;
    l.frequency = freq;
    l.frequencyEnd = freqEnd;
    // Sustain is 0 and the hold ends exactly when the decay does, so the layer lasts attack +
    // decay + release: 0.001 + 0.07 + 0.02 = 0.091 s for the body of Pop.
    l.envelope = {attack, decay, 0.0f, release};
    l.hold = attack + decay;
    l.gain = gain;
    return l;
}

// A held note: rises over `attack`, settles at `sustain` and holds until `hold`, then releases.
SynthLayer Held(Wave wave, float start, float freq, float hold, float sustain, float release,
                float gain) {
    SynthLayer l;
    l.wave = wave;
    l.start = start;
    l.frequency = freq;
    // The fixed attack and decay take 0.084 s together, so a shorter hold starts its release
    // before the sustain level is reached. Callers that need other times overwrite them
    // afterwards.
    l.envelope = {0.004f, 0.08f, sustain, release};
    l.hold = hold;
    l.gain = gain;
    return l;
}

// Works on its own copy of the layer, so a caller can filter a variant and still use the plain
// one, as Win does. A cutoffEnd of 0 keeps the cutoff still.
SynthLayer Filtered(SynthLayer l, Filter mode, float cutoff, float cutoffEnd = 0.0f,
                    float resonance = 0.707f) {
    l.filter = mode;
    l.cutoff = cutoff;
    l.cutoffEnd = cutoffEnd;
    l.resonance = resonance;
    return l;
}

// The rising sweep makes the pop. A sweepShape of 0.5 moves it early: a quarter of the way
// through, the body is already halfway along the glide in pitch, at about 607 Hz between 320 and
// 1150.
SynthPatch Pop() {
    SynthLayer body = Strike(Wave::Sine, 0.0f, 320.0f, 1150.0f, 0.001f, 0.07f, 1.0f, 0.02f);
    body.sweepShape = 0.5f;
    SynthLayer edge = Strike(Wave::Triangle, 0.0f, 640.0f, 2300.0f, 0.001f, 0.04f, 0.3f);
    edge.sweepShape = 0.5f;
    // Noise has no pitch, so both frequencies are 0 here and in the other noise layers; the filter
    // alone gives it colour.
    SynthLayer snap = Filtered(Strike(Wave::Noise, 0.0f, 0, 0, 0.0005f, 0.008f, 0.25f, 0.004f),
                               Filter::HighPass, 3000.0f);
    return {{body, edge, snap}, 0.8f};
}

SynthPatch Click() {
    SynthLayer tone =
        Filtered(Strike(Wave::Square, 0.0f, 2000.0f, 1400.0f, 0.0005f, 0.018f, 0.5f, 0.006f),
                 Filter::BandPass, 2500.0f, 0.0f, 1.2f);
    SynthLayer tap = Filtered(Strike(Wave::Noise, 0.0f, 0, 0, 0.0005f, 0.006f, 0.6f, 0.003f),
                              Filter::HighPass, 5000.0f);
    return {{tone, tap}, 0.6f};
}

// The quieter triangle sits an octave above the sine's start and dies in half the time, so it only
// brightens the onset.
SynthPatch Tick() {
    return {{Strike(Wave::Sine, 0.0f, 3200.0f, 3000.0f, 0.0005f, 0.02f, 1.0f, 0.005f),
             Strike(Wave::Triangle, 0.0f, 6400.0f, 0.0f, 0.0005f, 0.01f, 0.2f, 0.005f)},
            0.5f};
}

// Long attacks make it swell instead of strike. The band climbs from 400 to 3000 Hz while the low
// body closes from 600 to 250 Hz, and Render seeds the layers differently, so their noise is not
// the same signal.
SynthPatch Whoosh() {
    SynthLayer air = Filtered(Strike(Wave::Noise, 0.0f, 0, 0, 0.16f, 0.22f, 1.0f, 0.05f),
                              Filter::BandPass, 400.0f, 3000.0f, 1.5f);
    SynthLayer body = Filtered(Strike(Wave::Noise, 0.0f, 0, 0, 0.12f, 0.24f, 0.5f, 0.05f),
                               Filter::LowPass, 600.0f, 250.0f);
    return {{air, body}, 0.7f};
}

// With a sweepShape of 0.5 the boom drops fast and then lingers low: halfway through it is near 58
// Hz, where an even glide would be at 74.
SynthPatch Thud() {
    SynthLayer boom = Strike(Wave::Sine, 0.0f, 130.0f, 42.0f, 0.002f, 0.22f, 1.0f, 0.03f);
    boom.sweepShape = 0.5f;
    SynthLayer knock = Strike(Wave::Triangle, 0.0f, 260.0f, 80.0f, 0.001f, 0.06f, 0.3f);
    SynthLayer dust = Filtered(Strike(Wave::Noise, 0.0f, 0, 0, 0.001f, 0.05f, 0.5f),
                               Filter::LowPass, 900.0f, 200.0f);
    return {{boom, knock, dust}, 0.9f};
}

SynthPatch BrickPlace() {
    return {
        {Strike(Wave::Sine, 0.0f, 240.0f, 150.0f, 0.001f, 0.08f, 1.0f, 0.02f),
         Strike(Wave::Triangle, 0.0f, 520.0f, 380.0f, 0.0005f, 0.04f, 0.35f),
         Filtered(Strike(Wave::Noise, 0.0f, 0, 0, 0.0005f, 0.025f, 0.7f), Filter::BandPass, 1600.0f,
                  0.0f, 1.5f),
         Filtered(Strike(Wave::Noise, 0.0f, 0, 0, 0.001f, 0.06f, 0.4f), Filter::LowPass, 500.0f)},
        0.8f};
}

// Two equal buzzes. Each lasts 0.12 + 0.03 = 0.15 s and the second starts at 0.17, which leaves a
// 0.02 s gap that keeps them apart. Square and saw stay 3 Hz from each other at both ends of the
// glide, so they beat roughly.
SynthPatch Wrong() {
    SynthPatch p{{}, 0.6f};
    for (float start : {0.0f, 0.17f}) {
        SynthLayer buzz = Filtered(Held(Wave::Square, start, 196.0f, 0.12f, 1.0f, 0.03f, 0.6f),
                                   Filter::LowPass, 1400.0f);
        buzz.frequencyEnd = 185.0f;
        SynthLayer rasp = Filtered(Held(Wave::Saw, start, 199.0f, 0.12f, 1.0f, 0.03f, 0.4f),
                                   Filter::LowPass, 1400.0f);
        rasp.frequencyEnd = 188.0f;
        p.layers.push_back(buzz);
        p.layers.push_back(rasp);
    }
    return p;
}

// Two notes about a fourth apart. The first releases from 0.07 to 0.075 s, just as the second
// strikes, so no gap is heard; the shine doubles the second note an octave up.
SynthPatch Coin() {
    SynthLayer first = Filtered(Held(Wave::Square, 0.0f, 988.0f, 0.07f, 0.8f, 0.005f, 0.6f),
                                Filter::LowPass, 7000.0f);
    first.envelope.attack = 0.001f;
    SynthLayer second =
        Filtered(Strike(Wave::Square, 0.07f, 1319.0f, 0.0f, 0.001f, 0.3f, 0.6f, 0.02f),
                 Filter::LowPass, 7000.0f);
    SynthLayer shine = Strike(Wave::Sine, 0.07f, 2638.0f, 0.0f, 0.001f, 0.2f, 0.15f, 0.02f);
    return {{first, second, shine}, 0.6f};
}

// A rising C major arpeggio, a note every 0.1 s, with each release ringing under the next note.
// The top C enters at 0.3 s, where a fourth step would fall, and ends the sound at 0.3 + 0.45 +
// 0.35 = 1.1 s.
SynthPatch Win() {
    SynthPatch p{{}, 0.75f};
    const float arpeggio[] = {523.25f, 659.25f, 783.99f};
    for (int i = 0; i < 3; ++i) {
        const float start = 0.1f * static_cast<float>(i);
        p.layers.push_back(Held(Wave::Triangle, start, arpeggio[i], 0.1f, 0.3f, 0.08f, 1.0f));
        SynthLayer bite = Filtered(Held(Wave::Square, start, arpeggio[i], 0.1f, 0.3f, 0.08f, 0.3f),
                                   Filter::LowPass, 5000.0f);
        bite.duty = 0.25f;
        p.layers.push_back(bite);
    }
    SynthLayer top = Held(Wave::Triangle, 0.3f, 1046.5f, 0.45f, 0.6f, 0.35f, 1.0f);
    top.envelope.decay = 0.2f;
    top.vibratoRate = 5.5f;
    top.vibratoDepth = 0.25f;
    // Copied only after the envelope and vibrato are set, so both layers waver and fade together;
    // later changes to top would not reach this copy.
    SynthLayer topBite = Filtered(top, Filter::LowPass, 5000.0f);
    topBite.wave = Wave::Square;
    topBite.duty = 0.25f;
    topBite.gain = 0.3f;
    SynthLayer under = Held(Wave::Sine, 0.3f, 523.25f, 0.45f, 0.6f, 0.35f, 0.4f);
    SynthLayer sparkle = Strike(Wave::Sine, 0.3f, 1567.98f, 0.0f, 0.002f, 0.25f, 0.25f);
    p.layers.insert(p.layers.end(), {top, topBite, under, sparkle});
    return p;
}

// Falls by semitones. Notes start every 0.22 s but last 0.18 + 0.05 = 0.23 s, so they join without
// a gap; the last one starts at 3 x 0.22 = 0.66 s.
SynthPatch Lose() {
    SynthPatch p{{}, 0.65f};
    const float steps[] = {392.0f, 369.99f, 349.23f};
    for (int i = 0; i < 3; ++i) {
        const float start = 0.22f * static_cast<float>(i);
        p.layers.push_back(Filtered(Held(Wave::Saw, start, steps[i], 0.18f, 0.7f, 0.05f, 1.0f),
                                    Filter::LowPass, 1800.0f, 900.0f));
        p.layers.push_back(Held(Wave::Square, start, steps[i], 0.18f, 0.7f, 0.05f, 0.3f));
    }
    SynthLayer last = Filtered(Held(Wave::Saw, 0.66f, 329.63f, 0.55f, 0.7f, 0.25f, 1.0f),
                               Filter::LowPass, 1800.0f, 600.0f);
    last.frequencyEnd = 300.0f;
    // Above 1 the droop comes late: halfway through, only a quarter of the glide is done, about
    // 322 Hz on the way from 329.63 to 300.
    last.sweepShape = 2.0f;
    last.vibratoRate = 6.0f;
    last.vibratoDepth = 0.4f;
    SynthLayer lastHollow = last;
    lastHollow.wave = Wave::Square;
    // The cutoffs copied from the saw stay set but are ignored without a filter.
    lastHollow.filter = Filter::None;
    lastHollow.gain = 0.3f;
    p.layers.push_back(last);
    p.layers.push_back(lastHollow);
    return p;
}

SynthPatch Hit() {
    SynthLayer crack = Filtered(Strike(Wave::Noise, 0.0f, 0, 0, 0.0005f, 0.09f, 0.8f, 0.02f),
                                Filter::LowPass, 4000.0f, 300.0f);
    SynthLayer punch = Strike(Wave::Sine, 0.0f, 190.0f, 55.0f, 0.001f, 0.12f, 1.0f);
    punch.sweepShape = 0.4f;
    SynthLayer snap = Filtered(Strike(Wave::Square, 0.0f, 420.0f, 120.0f, 0.0005f, 0.03f, 0.25f),
                               Filter::LowPass, 2000.0f);
    return {{crack, punch, snap}, 0.85f};
}

// Root, fifth and octave enter 35 ms apart. Each glides up by about 2 percent, so the chord stays
// in tune with itself while it rises.
SynthPatch DotsClear() {
    return {{Strike(Wave::Sine, 0.0f, 1318.5f, 1345.0f, 0.002f, 0.22f, 1.0f, 0.02f),
             Strike(Wave::Sine, 0.035f, 1975.5f, 2015.0f, 0.002f, 0.2f, 0.7f, 0.02f),
             Strike(Wave::Sine, 0.07f, 2637.0f, 2690.0f, 0.002f, 0.18f, 0.45f, 0.02f),
             Strike(Wave::Triangle, 0.0f, 659.25f, 0.0f, 0.002f, 0.12f, 0.3f),
             Filtered(Strike(Wave::Noise, 0.0f, 0, 0, 0.001f, 0.05f, 0.15f), Filter::HighPass,
                      6000.0f)},
            0.7f};
}

// The filter closes as the pitch falls, so the zap darkens as well as drops.
SynthPatch Shoot() {
    SynthLayer zap =
        Filtered(Strike(Wave::Square, 0.0f, 1400.0f, 180.0f, 0.001f, 0.16f, 0.6f, 0.02f),
                 Filter::LowPass, 6000.0f, 1200.0f);
    zap.duty = 0.3f;
    zap.sweepShape = 0.6f;
    SynthLayer puff =
        Filtered(Strike(Wave::Noise, 0.0f, 0, 0, 0.001f, 0.03f, 0.4f), Filter::HighPass, 2000.0f);
    SynthLayer drop = Strike(Wave::Sine, 0.0f, 700.0f, 90.0f, 0.001f, 0.12f, 0.4f);
    return {{zap, puff, drop}, 0.65f};
}

SynthPatch Step() {
    return {{Filtered(Strike(Wave::Noise, 0.0f, 0, 0, 0.002f, 0.045f, 1.0f), Filter::LowPass,
                      650.0f, 0.0f, 0.9f),
             Strike(Wave::Sine, 0.0f, 95.0f, 70.0f, 0.002f, 0.04f, 0.5f)},
            0.5f};
}

// A function-local static is built once, on the first call, so the table does not depend on the
// start-up order of other files' globals.
const std::vector<std::pair<std::string, SynthPatch>>& Table() {
    static const std::vector<std::pair<std::string, SynthPatch>> table = {
        {"pop", Pop()},       {"click", Click()}, {"tick", Tick()},
        {"whoosh", Whoosh()}, {"thud", Thud()},   {"brick_place", BrickPlace()},
        {"wrong", Wrong()},   {"coin", Coin()},   {"win", Win()},
        {"lose", Lose()},     {"hit", Hit()},     {"dots_clear", DotsClear()},
        {"shoot", Shoot()},   {"step", Step()},
    };
    return table;
}

} // namespace

// Matches the exact, case-sensitive name. The loop must bind by reference: the returned pointer
// leads into the static table, and one to a loop copy would dangle.
const SynthPatch* SoundPresets::Find(std::string_view name) {
    for (const auto& [presetName, patch] : Table())
        if (presetName == name) return &patch;
    return nullptr;
}

const std::vector<std::string>& SoundPresets::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : Table())
            out.push_back(entry.first);
        return out;
    }();
    return names;
}

} // namespace pa
