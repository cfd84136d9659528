#pragma once

#include "engine/core/WorldService.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace pa {

class SoundClip;

/// The world's sound service: mixes the playing voices into stereo float output at 48 kHz. The
/// game thread starts and stops voices while the audio thread calls Render; a mutex held for the
/// span of one call keeps them apart. Without an audio device the mixer advances only as far as
/// it is rendered. Voices started by a component stop when that component is destroyed.
class Mixer : public WorldService {
public:
    /// The two volume groups a player can turn down on their own.
    enum class Channel { Sound, Music };
    /// Names one started voice; never reused, 0 is no voice.
    using VoiceId = std::uint64_t;

    /// Output frames per second.
    static constexpr int kSampleRate = 48000;
    /// Voices that may sound at once; a further start takes the place of the least important.
    static constexpr int kMaxVoices = 48;
    /// Voices of one clip that may sound at once; a further start replaces the oldest of them.
    static constexpr int kMaxVoicesPerClip = 8;
    /// Frames over which volume changes and stops are ramped, so that they do not click.
    static constexpr int kRampFrames = 128;

    // The mix rule: effects and music are summed on two buses. While the effects bus is loud the
    // music steps back (from kDuckStart, fully by kDuckFull, by kDuckDepth); a peak limiter then
    // keeps the sum under kCeiling (-1 dBFS) and leaves quieter mixes untouched.
    /// The highest level the mix reaches: just under -1 dBFS (0.8913).
    static constexpr float kCeiling = 0.89f;
    /// Effects level at which the music starts to step back.
    static constexpr float kDuckStart = 0.15f;
    /// Effects level at which the music is fully ducked.
    static constexpr float kDuckFull = 0.5f;
    /// Share of the music taken away at full ducking (about -8 dB).
    static constexpr float kDuckDepth = 0.6f;
    /// How fast the ducking follows a rising and a falling effects level.
    static constexpr float kDuckAttackSeconds = 0.005f;
    static constexpr float kDuckReleaseSeconds = 0.3f;
    /// How fast the limiter gives back its gain.
    static constexpr float kLimiterReleaseSeconds = 0.08f;

    /// How to play a clip.
    struct PlayParams {
        float volume = 1.0f;              ///< 0..1
        float pitch = 1.0f;               ///< playback speed, 1 is as recorded
        bool loop = false;                ///< restart at the end until stopped
        Channel channel = Channel::Sound; ///< volume group
        const void* owner = nullptr;      ///< who started it; StopOwner stops all of one owner's
    };

    /// Made by the world on first use of world.Service<Mixer>(); both channels at full volume.
    explicit Mixer(World& world);
    /// Any audio device pulling from the mixer must be closed before the world goes.
    ~Mixer() override;

    /// Starts a clip and returns its voice, or 0 for a clip without samples. A start of a clip
    /// that the same owner already started in this game frame merges into that voice (at the
    /// louder of the two volumes) instead of doubling it.
    VoiceId Play(const SoundClip& clip, const PlayParams& params);
    /// Starts a clip once at full volume on the sound channel.
    VoiceId Play(const SoundClip& clip) { return Play(clip, PlayParams{}); }
    /// Stops a voice with a short fade; unknown or finished voices are ignored.
    void Stop(VoiceId voice);
    /// Stops every voice started by this owner.
    void StopOwner(const void* owner);
    /// Stops every voice.
    void StopAll();
    /// True while the voice sounds (started, not stopped, not at its end).
    bool IsPlaying(VoiceId voice) const;
    /// True while any voice of this owner sounds.
    bool IsOwnerPlaying(const void* owner) const;
    /// Changes a playing voice's volume (0..1), ramped.
    void SetVolume(VoiceId voice, float volume);
    /// Sets a channel's volume (0..1), ramped; at 0 the channel adds exactly nothing.
    void SetChannelVolume(Channel channel, float volume);
    /// A channel's volume as last set.
    float ChannelVolume(Channel channel) const;
    /// Number of voices sounding.
    int PlayingCount() const;
    /// Frames rendered since the mixer was made.
    std::uint64_t RenderedFrames() const;

    /// Mixes `frames` frames of interleaved stereo into stereoOut by the mix rule (music ducked
    /// under loud effects, peaks held under kCeiling) and advances every voice by as much. Safe to
    /// call from the audio thread.
    void Render(float* stereoOut, int frames);
    /// Ends a game frame: starts after this no longer merge with the ones before.
    void OnEndOfFrame() override;
    /// Stops the voices a component started, as it is destroyed.
    void OnComponentDestroyed(Component& component) override;

private:
    enum class State { Free, Playing, Stopping, Finished };

    // One clip being played. Only the audio thread moves a voice on; the game thread starts,
    // stops and frees it, always under the mutex.
    struct Voice {
        State state = State::Free;
        VoiceId id = 0;
        std::shared_ptr<const std::vector<float>> samples;
        double position = 0.0;
        double step = 1.0;
        float volume = 1.0f; // target gain
        float gain = 1.0f;   // current gain, ramping to volume
        float gainStep = 0.0f;
        bool loop = false;
        bool rendered = false;
        Channel channel = Channel::Sound;
        const void* owner = nullptr;
        std::uint64_t frame = 0;
    };

    // A gain that ramps to its target over kRampFrames frames.
    struct Ramp {
        float target = 1.0f;
        float current = 1.0f;
        float step = 0.0f;
        void Set(float value);
        float Advance();
    };

    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    Voice& Allocate(const std::shared_ptr<const std::vector<float>>& samples);
    void StopLocked(Voice& voice);
    void MixVoice(Voice& voice, float* out, const float* channelGain, int frames);
    void MixBuses(const float* effects, const float* music, float* out, int frames);
    void ReapLocked(std::vector<std::shared_ptr<const std::vector<float>>>& released);

    mutable std::mutex m_mutex;
    std::array<Voice, kMaxVoices> m_voices;
    std::array<Ramp, 2> m_channels;
    VoiceId m_nextId = 1;
    std::uint64_t m_frame = 0;
    std::uint64_t m_renderedFrames = 0;
    float m_duckEnvelope = 0.0f; // level of the effects bus, as the ducking follows it
    float m_limiterCut = 0.0f;   // share of the mix the limiter takes away now
};

} // namespace pa
