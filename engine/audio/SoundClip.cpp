#include "engine/audio/SoundClip.h"

#include "engine/audio/MusicGenerator.h"
#include "engine/audio/SoundPresets.h"
#include "engine/audio/Synth.h"

#include <cmath>
#include <stdexcept>

namespace pa {

namespace {

constexpr float kMaxPitch = 8.0f;
constexpr float kMaxDuration = 60.0f;

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

[[noreturn]] void Fail(const std::string& field, const std::string& problem) {
    throw std::invalid_argument(field + ": " + problem);
}

} // namespace

std::unique_ptr<SoundClip> SoundClip::FromPreset(std::string name, float pitch, float duration,
                                                 float volume, int seed) {
    auto clip = std::make_unique<SoundClip>();
    clip->preset = std::move(name);
    clip->pitch = pitch;
    clip->duration = duration;
    clip->volume = volume;
    clip->seed = seed;
    clip->Build();
    return clip;
}

std::unique_ptr<SoundClip> SoundClip::FromMusic(std::string style, int seed) {
    auto clip = std::make_unique<SoundClip>();
    clip->music = std::move(style);
    clip->seed = seed;
    clip->Build();
    return clip;
}

void SoundClip::Build() {
    if (preset.empty() == music.empty())
        Fail(preset.empty() ? "preset" : "music",
             "a sound clip names either a \"preset\" or a \"music\" style, not " +
                 std::string(preset.empty() ? "neither" : "both"));
    if (!(volume >= 0.0f && volume <= 1.0f))
        Fail("volume", "must be between 0 and 1, is " + std::to_string(volume));
    const auto uSeed = static_cast<std::uint32_t>(seed);
    std::vector<float> out;
    if (!music.empty()) {
        const MusicStyle* style = MusicGenerator::FindStyle(music);
        if (!style)
            Fail("music", "unknown music style \"" + music +
                              "\" (known: " + JoinNames(MusicGenerator::StyleNames()) + ")");
        if (pitch != 1.0f) Fail("pitch", "a music style sets its own key; leave pitch at 1");
        if (duration != 0.0f)
            Fail("duration", "a music loop's length comes from its tempo; leave duration at 0");
        out = MusicGenerator::Generate(*style, uSeed);
    } else {
        const SynthPatch* patch = SoundPresets::Find(preset);
        if (!patch)
            Fail("preset", "unknown sound preset \"" + preset +
                               "\" (known: " + JoinNames(SoundPresets::Names()) + ")");
        if (!(pitch > 0.0f && pitch <= kMaxPitch))
            Fail("pitch", "must be above 0 and at most 8, is " + std::to_string(pitch));
        if (!(duration >= 0.0f && duration <= kMaxDuration))
            Fail("duration", "must be between 0 (the preset's own length) and 60 seconds, is " +
                                 std::to_string(duration));
        SynthPatch shaped = patch->Transposed(pitch);
        if (duration > 0.0f) shaped = shaped.Stretched(duration / patch->Length());
        out = Synth::Render(shaped, uSeed);
        // The stretched length can round to one sample either side; the asked length wins.
        if (duration > 0.0f) out.resize(Synth::SampleCount(duration), 0.0f);
    }
    for (float& s : out)
        s *= volume;
    SetSamples(std::move(out), kSampleRate);
}

void SoundClip::SetSamples(std::vector<float> samples, int sampleRate) {
    if (sampleRate <= 0) Fail("sampleRate", "must be positive, is " + std::to_string(sampleRate));
    m_samples = std::make_shared<const std::vector<float>>(std::move(samples));
    m_sampleRate = sampleRate;
}

std::span<const float> SoundClip::samples() const {
    if (!m_samples) return {};
    return *m_samples;
}

double SoundClip::length() const {
    return static_cast<double>(samples().size()) / static_cast<double>(m_sampleRate);
}

} // namespace pa
