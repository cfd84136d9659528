/*
 * Renders patches to samples. Render sizes a silent buffer from the patch's length, lets AddLayer
 * mix each layer into it, and calls Normalize last, since the peak is known only once all layers
 * are summed. For each sample AddLayer works out the envelope and pitch, takes a value from the
 * oscillator, filters it and adds it to the buffer. Phase, noise and filter state carry over from
 * one sample to the next, so a layer must be computed in order from its first sample.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pa {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Small fast generator for noise; seeded through a mixer so that nearby seeds sound unrelated.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) {
        std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        // The forced low bit keeps the state from being 0, which the shifts and XORs in Next could
        // never leave.
        m_state = static_cast<std::uint32_t>(z ^ (z >> 31)) | 1u;
    }
    float Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // The top 24 bits fit a float exactly, so the result runs from -1 to just below 1; 8388608
        // gives 0.
        return static_cast<float>(m_state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    std::uint32_t m_state;
};

// Two-pole state-variable filter in trapezoidal form: stays stable while its cutoff sweeps.
class SweepFilter {
public:
    SweepFilter(SynthLayer::Filter mode, float resonance)
        : m_mode(mode), m_k(1.0f / std::max(resonance, 0.1f)) {}
    float Process(float in, float cutoff) {
        // The tangent below grows without bound towards half the sample rate, so the cutoff stops
        // at 0.45 x 48000 = 21600 Hz.
        const float nyquistSafe = 0.45f * Synth::kSampleRate;
        const float fc = std::clamp(cutoff, 10.0f, nyquistSafe);
        const float g = std::tan(std::numbers::pi_v<float> * fc / Synth::kSampleRate);
        const float a1 = 1.0f / (1.0f + g * (g + m_k));
        const float a2 = g * a1;
        const float a3 = g * a2;
        const float v3 = in - m_ic2;
        const float v1 = a1 * m_ic1 + a2 * v3;
        const float v2 = m_ic2 + a2 * m_ic1 + a3 * v3;
        // Both states are updated whichever output is chosen, as the next sample builds on them.
        m_ic1 = 2.0f * v1 - m_ic1;
        m_ic2 = 2.0f * v2 - m_ic2;
        switch (m_mode) {
        case SynthLayer::Filter::LowPass:
            return v2;
        case SynthLayer::Filter::HighPass:
            return in - m_k * v1 - v2;
        case SynthLayer::Filter::BandPass:
            return v1;
        case SynthLayer::Filter::None:
            break;
        }
        return in;
    }

private:
    SynthLayer::Filter m_mode;
    float m_k;
    float m_ic1 = 0.0f;
    float m_ic2 = 0.0f;
};

// Removes the step of a hard edge spread over one sample (polynomial band-limited step), which
// keeps bright square and saw tones free of the harsh aliasing of naive ones.
float PolyBlep(float t, float dt) {
    // Just after the edge this runs from -1 to 0, just before it from 0 to 1. When dt is 0 neither
    // branch is taken, so nothing is divided by 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float Oscillate(SynthLayer::Wave wave, float phase, float dt, float duty, NoiseSource& noise) {
    switch (wave) {
    case SynthLayer::Wave::Sine:
        return std::sin(kTwoPi * phase);
    case SynthLayer::Wave::Triangle:
        return 1.0f - 4.0f * std::abs(phase - 0.5f);
    case SynthLayer::Wave::Saw:
        return 2.0f * phase - 1.0f - PolyBlep(phase, dt);
    case SynthLayer::Wave::Square: {
        float v = phase < duty ? 1.0f : -1.0f;
        v += PolyBlep(phase, dt);
        // Shifts the phase so that the falling edge lies at 0, as PolyBlep expects: with duty
        // 0.25, phase 0.3 becomes 1.05 and wraps to 0.05.
        float falling = phase + 1.0f - duty;
        falling -= std::floor(falling);
        v -= PolyBlep(falling, dt);
        return v;
    }
    case SynthLayer::Wave::Noise:
        return noise.Next();
    }
    return 0.0f;
}

// Exponential glide from `from` to `to` (0 holds `from`), shaped by u^shape.
float Sweep(float from, float to, float u, float shape) {
    // Also guards the ratio below, which needs both ends positive. Glides are even in pitch: 400
    // to 1600 passes 800 halfway.
    if (to <= 0.0f || from <= 0.0f) return from;
    return from * std::pow(to / from, std::pow(u, shape));
}

} // namespace

std::size_t Synth::SampleCount(double seconds) {
    // The negated test turns NaN into 0 samples as well as zero and negative times.
    if (!(seconds > 0.0)) return 0;
    return static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

void Synth::AddLayer(const SynthLayer& layer, std::uint32_t seed, std::span<float> target,
                     bool wrap) {
    // An empty target would make the wrap below a modulo by 0.
    if (target.empty()) return;
    const std::size_t first = SampleCount(layer.start);
    const std::size_t count = SampleCount(layer.hold + layer.envelope.release);
    if (count == 0) return;
    const float duty = std::clamp(layer.duty, 0.01f, 0.99f);
    const bool vibrato = layer.vibratoDepth != 0.0f && layer.vibratoRate > 0.0f;
    NoiseSource noise(seed);
    SweepFilter filter(layer.filter, layer.resonance);
    float phase = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = first + i;
        if (at >= target.size()) {
            if (!wrap) break;
            // In a loop of 100 samples, position 105 lands on 5 and adds to what is there.
            at %= target.size();
        }
        const float t = static_cast<float>(i) / kSampleRate;
        const float u = static_cast<float>(i) / static_cast<float>(count);
        const float level = layer.envelope.Level(t, layer.hold);
        float freq = Sweep(layer.frequency, layer.frequencyEnd, u, layer.sweepShape);
        // Depth is in semitones, so dividing by 12 gives octaves: a depth of 12 would swing
        // between half and double the frequency.
        if (vibrato)
            freq *=
                std::exp2(layer.vibratoDepth / 12.0f * std::sin(kTwoPi * layer.vibratoRate * t));
        // At most half a cycle per sample, which is 24000 Hz, the highest frequency this rate can
        // hold.
        const float dt = std::clamp(freq / kSampleRate, 0.0f, 0.5f);
        float v = Oscillate(layer.wave, phase, dt, duty, noise);
        phase += dt;
        phase -= std::floor(phase);
        if (layer.filter != SynthLayer::Filter::None)
            v = filter.Process(v, Sweep(layer.cutoff, layer.cutoffEnd, u, 1.0f));
        target[at] += v * level * layer.gain;
    }
}

void Synth::Normalize(std::span<float> samples, float level) {
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    // Silence has no peak to scale by and would divide by 0. Quiet sounds are raised too: a peak
    // of 0.25 brought to 0.8 multiplies by 3.2.
    if (peak <= 0.0f) return;
    const float scale = std::clamp(level, 0.0f, 1.0f) / peak;
    for (float& s : samples)
        s = std::clamp(s * scale, -1.0f, 1.0f);
}

std::vector<float> Synth::Render(const SynthPatch& patch, std::uint32_t seed) {
    std::vector<float> samples(SampleCount(patch.Length()), 0.0f);
    // Adding the index gives each layer its own seed, so two noise layers do not repeat each
    // other; the unsigned product wraps harmlessly.
    for (std::size_t i = 0; i < patch.layers.size(); ++i)
        AddLayer(patch.layers[i], seed * 2654435761u + static_cast<std::uint32_t>(i), samples,
                 false);
    Normalize(samples, patch.level);
    return samples;
}

} // namespace pa
