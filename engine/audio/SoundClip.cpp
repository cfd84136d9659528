#include "engine/audio/SoundClip.h"

#include "engine/audio/MusicGenerator.h"
#include "engine/audio/SoundPresets.h"
#include "engine/audio/Synth.h"
#include "engine/core/Serialization.h"
#include "engine/core/TypeBuilder.h"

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

void SoundClip::Describe(TypeBuilder<SoundClip>& t) {
    t.Field("preset", &SoundClip::preset).Field("music", &SoundClip::music);
    t.Field("pitch", &SoundClip::pitch).Range(0.0f, kMaxPitch);
    t.Field("duration", &SoundClip::duration).Range(0.0f, kMaxDuration);
    t.Field("volume", &SoundClip::volume).Range(0.0f, 1.0f);
    t.Field("seed", &SoundClip::seed);
}

std::string SoundClip::Problem(std::string& field) const {
    if (preset.empty() == music.empty()) {
        field = preset.empty() ? "preset" : "music";
        return std::string("a sound clip names either a \"preset\" or a \"music\" style, not ") +
               (preset.empty() ? "neither" : "both");
    }
    if (!(volume >= 0.0f && volume <= 1.0f)) {
        field = "volume";
        return "must be between 0 and 1, is " + std::to_string(volume);
    }
    if (!music.empty()) {
        if (!MusicGenerator::FindStyle(music)) {
            field = "music";
            return "unknown music style \"" + music +
                   "\" (known: " + JoinNames(MusicGenerator::StyleNames()) + ")";
        }
        if (pitch != 1.0f) {
            field = "pitch";
            return "a music style sets its own key; leave pitch at 1";
        }
        if (duration != 0.0f) {
            field = "duration";
            return "a music loop's length comes from its tempo; leave duration at 0";
        }
        return {};
    }
    if (!SoundPresets::Find(preset)) {
        field = "preset";
        return "unknown sound preset \"" + preset +
               "\" (known: " + JoinNames(SoundPresets::Names()) + ")";
    }
    if (!(pitch > 0.0f && pitch <= kMaxPitch)) {
        field = "pitch";
        return "must be above 0 and at most 8, is " + std::to_string(pitch);
    }
    if (!(duration >= 0.0f && duration <= kMaxDuration)) {
        field = "duration";
        return "must be between 0 (the preset's own length) and 60 seconds, is " +
               std::to_string(duration);
    }
    return {};
}

void SoundClip::Build() {
    std::string field;
    if (const std::string problem = Problem(field); !problem.empty())
        throw std::invalid_argument(field + ": " + problem);
    const auto uSeed = static_cast<std::uint32_t>(seed);
    std::vector<float> out;
    if (!music.empty()) {
        out = MusicGenerator::Generate(*MusicGenerator::FindStyle(music), uSeed);
    } else {
        const SynthPatch& patch = *SoundPresets::Find(preset);
        SynthPatch shaped = patch.Transposed(pitch);
        if (duration > 0.0f) shaped = shaped.Stretched(duration / patch.Length());
        out = Synth::Render(shaped, uSeed);
        // The stretched length can round to one sample either side; the asked length wins.
        if (duration > 0.0f) out.resize(Synth::SampleCount(duration), 0.0f);
    }
    for (float& s : out)
        s *= volume;
    SetSamples(std::move(out), kSampleRate);
}

void SoundClip::OnLoaded() {
    std::string field;
    if (const std::string problem = Problem(field); !problem.empty())
        throw LoadError((path().empty() ? std::string("<memory>") : path()) + ": /fields/" + field +
                        ": " + problem);
    Build();
}

void SoundClip::SetSamples(std::vector<float> samples, int sampleRate) {
    if (sampleRate <= 0)
        throw std::invalid_argument("sampleRate: must be positive, is " +
                                    std::to_string(sampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (!(std::abs(samples[i]) <= 1.0f))
            throw std::invalid_argument("samples: sample " + std::to_string(i) + " is " +
                                        std::to_string(samples[i]) + ", outside -1..1");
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
