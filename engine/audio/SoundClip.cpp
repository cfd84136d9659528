/*
 * Turns a recipe, either a synth patch or a music style, into mono samples that playing voices can
 * share. Problem checks the fields, and Build runs it before synthesising, scales the result by
 * volume and hands it to SetSamples, which stores it as a new read-only block. The From functions
 * call Build directly, while OnLoaded wraps it to add the file path to its errors. Fields edited
 * afterwards change nothing audible until Build runs again.
 */
#include "engine/audio/SoundClip.h"

#include "engine/audio/MusicGenerator.h"
#include "engine/audio/Synth.h"
#include "engine/core/Serialization.h"
#include "engine/core/TypeBuilder.h"

#include <cmath>
#include <stdexcept>

namespace pa {

namespace {

// Describe and Problem both use these limits, but Problem's messages spell out 8, 60 and 300 as
// text, so change the wording along with the values.
constexpr float kMaxPitch = 8.0f;
constexpr float kMaxDuration = 60.0f;
// A music loop is rendered whole at load: five minutes of it at most (85 MB of samples).
constexpr double kMaxLoopSeconds = 300.0;

} // namespace

std::unique_ptr<SoundClip> SoundClip::FromPatch(SynthPatch patch, float pitch, float duration,
                                                float volume, int seed) {
    auto clip = std::make_unique<SoundClip>();
    clip->patch = std::move(patch);
    clip->pitch = pitch;
    clip->duration = duration;
    clip->volume = volume;
    clip->seed = seed;
    clip->Build();
    return clip;
}

// The patch keeps its default, empty layers, which is what makes Problem and Build treat the clip
// as music.
std::unique_ptr<SoundClip> SoundClip::FromMusic(MusicStyle style, int seed) {
    auto clip = std::make_unique<SoundClip>();
    clip->music = std::move(style);
    clip->seed = seed;
    clip->Build();
    return clip;
}

void SoundClip::Describe(TypeBuilder<SoundClip>& t) {
    t.Field("patch", &SoundClip::patch).Field("music", &SoundClip::music);
    // The range includes 0, which Problem still turns down for a patch.
    t.Field("pitch", &SoundClip::pitch).Range(0.0f, kMaxPitch);
    t.Field("duration", &SoundClip::duration).Range(0.0f, kMaxDuration);
    t.Field("volume", &SoundClip::volume).Range(0.0f, 1.0f);
    t.Field("seed", &SoundClip::seed);
}

std::string SoundClip::Problem(std::string& field) const {
    const bool isPatch = !patch.layers.empty();
    const bool isMusic = !music.chords.empty();
    // Equal flags mean both recipes or neither. Past this check exactly one is present, so isMusic
    // alone decides the rest.
    if (isPatch == isMusic) {
        field = isPatch ? "music" : "patch";
        return std::string("a sound clip holds either a \"patch\" with layers or a \"music\" "
                           "style with chords, not ") +
               (isPatch ? "both" : "neither");
    }
    // Written as a negated range test so that NaN, which fails every comparison, is refused too;
    // the checks below do the same.
    if (!(volume >= 0.0f && volume <= 1.0f)) {
        field = "volume";
        return "must be between 0 and 1, is " + std::to_string(volume);
    }
    if (isMusic) {
        field = "music";
        // Checked before the loop length, which depends on the tempo. At 120 beats per minute a
        // four-beat bar lasts 2 s, so 150 chords just fit into 300 s.
        if (!(music.tempo > 0.0f)) return "needs a tempo above 0";
        if (const double loop = MusicGenerator::LoopSeconds(music); loop > kMaxLoopSeconds)
            return "its loop lasts " + std::to_string(static_cast<long long>(loop)) +
                   " s (its chords at its tempo); 300 s at most";
        if (music.scale.empty()) return "needs a scale";
        for (int degree : music.chords)
            if (degree < 0) return "a chord's scale degree is negative";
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
    if (!(pitch > 0.0f && pitch <= kMaxPitch)) {
        field = "pitch";
        return "must be above 0 and at most 8, is " + std::to_string(pitch);
    }
    if (!(duration >= 0.0f && duration <= kMaxDuration)) {
        field = "duration";
        return "must be between 0 (the patch's own length) and 60 seconds, is " +
               std::to_string(duration);
    }
    // Build divides by this length when it stretches, so it must be above 0.
    if (!(patch.Length() > 0.0f)) {
        field = "patch";
        return "its layers never sound (no layer lasts beyond its start)";
    }
    // Only a patch that keeps its own length is limited here; one of 90 s with a duration of 30
    // passes, since it is shrunk to a third.
    if (duration == 0.0f && !(patch.Length() <= kMaxDuration)) {
        field = "patch";
        return "its layers last " + std::to_string(patch.Length()) +
               " seconds; a clip lasts 60 at most";
    }
    return {};
}

void SoundClip::Build() {
    std::string field;
    if (const std::string problem = Problem(field); !problem.empty())
        throw std::invalid_argument(field + ": " + problem);
    // A negative seed wraps round to a large unsigned one, so -1 gives 4294967295 and remains
    // repeatable.
    const auto uSeed = static_cast<std::uint32_t>(seed);
    std::vector<float> out;
    if (!music.chords.empty()) {
        try {
            out = MusicGenerator::Generate(music, uSeed);
        } catch (const std::invalid_argument& e) {
            // The prefix puts the field name first, as in Problem's errors, so OnLoaded can append
            // the text straight after "/fields/".
            throw std::invalid_argument(std::string("music: ") + e.what());
        }
    } else {
        // Works on copies, so a repeated Build does not pile up pitch or stretch. Transposing
        // leaves times alone, so patch.Length() is still the right divisor: 0.5 s asked to last 2
        // s is stretched by 4.
        SynthPatch shaped = patch.Transposed(pitch);
        if (duration > 0.0f) shaped = shaped.Stretched(duration / patch.Length());
        out = Synth::Render(shaped, uSeed);
        // The stretched length can round to one sample either side; the asked length wins.
        if (duration > 0.0f) out.resize(Synth::SampleCount(duration), 0.0f);
    }
    // Applied after the recipe's own peak level is reached, so a patch level of 0.8 at volume 0.5
    // peaks at 0.4.
    for (float& s : out)
        s *= volume;
    SetSamples(std::move(out), kSampleRate);
}

void SoundClip::OnLoaded() {
    std::string field;
    if (const std::string problem = Problem(field); !problem.empty())
        throw LoadError((path().empty() ? std::string("<memory>") : path()) + ": /fields/" + field +
                        ": " + problem);
    try {
        Build();
    } catch (const std::invalid_argument& e) {
        // A rhythm of the wrong length: named by the field at fault ("music: ...").
        throw LoadError((path().empty() ? std::string("<memory>") : path()) + ": /fields/" +
                        e.what());
    }
}

// Everything is checked before the members change, so a refused call keeps the old samples. The
// store is replaced, not overwritten, so a voice holding the previous one plays on undisturbed.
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

// The span does not keep the samples alive; hold sampleData() where they must outlast a later
// SetSamples or the clip.
std::span<const float> SoundClip::samples() const {
    if (!m_samples) return {};
    return *m_samples;
}

double SoundClip::length() const {
    return static_cast<double>(samples().size()) / static_cast<double>(m_sampleRate);
}

} // namespace pa
