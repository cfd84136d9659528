#pragma once

#include "engine/audio/MusicStyle.h"
#include "engine/audio/SynthPatch.h"
#include "engine/core/Asset.h"
#include "engine/core/SceneObject.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pa {

template <class T> class TypeBuilder;

/// A sound ready to play: mono float samples and their rate. Built from a recipe (a synth patch
/// or a music style, with pitch, duration, volume and seed) read from its asset file, or from
/// samples made elsewhere. Copies share the samples, which never change once built.
class SoundClip : public Asset {
public:
    SynthPatch patch;      ///< a sound effect's layers; a clip holds a patch or a music style
    MusicStyle music;      ///< a looping track's recipe (it has chords when it is one)
    float pitch = 1.0f;    ///< frequency multiplier of a patch
    float duration = 0.0f; ///< seconds a patch is stretched to; 0 keeps its own length
    float volume = 1.0f;   ///< peak level relative to the recipe's own, 0..1
    int seed = 1;          ///< noise and melody seed

    /// Samples per second of the synthesised sounds.
    static constexpr int kSampleRate = 48000;

    /// Makes a clip from a patch; throws std::invalid_argument when the recipe is bad.
    static std::unique_ptr<SoundClip> FromPatch(SynthPatch patch, float pitch = 1.0f,
                                                float duration = 0.0f, float volume = 1.0f,
                                                int seed = 1);
    /// Makes a looping track from a music style; throws std::invalid_argument when it is bad.
    static std::unique_ptr<SoundClip> FromMusic(MusicStyle style, int seed = 1);

    /// Describes the recipe fields for asset files.
    static void Describe(TypeBuilder<SoundClip>& t);

    /// Synthesises the samples from the recipe fields; throws std::invalid_argument naming the
    /// field at fault ("patch: a sound clip holds either ...").
    void Build();
    /// Synthesises the samples once the fields are read; throws LoadError naming the file and
    /// the field ("sounds/pop.json: /fields/patch: a sound clip holds either ...").
    void OnLoaded() override;
    /// Replaces the samples with ones made elsewhere; throws std::invalid_argument for a rate
    /// that is not positive or a sample outside -1..1 (NaN included).
    void SetSamples(std::vector<float> samples, int sampleRate);

    /// The samples, mono, -1..1.
    std::span<const float> samples() const;
    /// The shared sample store, kept alive by every voice that plays it.
    const std::shared_ptr<const std::vector<float>>& sampleData() const { return m_samples; }
    /// Samples per second.
    int sampleRate() const { return m_sampleRate; }
    /// Seconds the clip lasts.
    double length() const;

private:
    /// What is wrong with the recipe, with the field at fault; empty when it is sound.
    std::string Problem(std::string& field) const;

    std::shared_ptr<const std::vector<float>> m_samples;
    int m_sampleRate = kSampleRate;
};

} // namespace pa
