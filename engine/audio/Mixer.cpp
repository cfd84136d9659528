#include "engine/audio/Mixer.h"

#include "engine/audio/SoundClip.h"
#include "engine/core/Component.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pa {

namespace {

constexpr int kBlockFrames = 256;
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 8.0f;

float Clamp01(float v) {
    return v >= 0.0f ? std::min(v, 1.0f) : 0.0f;
} // NaN reads as 0

// Per-frame smoothing factor of a follower with the given time constant in seconds.
float Follow(float seconds) {
    return 1.0f - std::exp(-1.0f / (seconds * static_cast<float>(Mixer::kSampleRate)));
}

} // namespace

void Mixer::Ramp::Set(float value) {
    target = value;
    step = (target - current) / static_cast<float>(kRampFrames);
}

float Mixer::Ramp::Advance() {
    if (current != target) {
        current += step;
        if ((step > 0.0f && current >= target) || (step < 0.0f && current <= target) ||
            step == 0.0f)
            current = target;
    }
    return current;
}

Mixer::Mixer(World& world) : WorldService(world) {}
Mixer::~Mixer() = default;

Mixer::Voice* Mixer::Find(VoiceId voice) {
    if (voice == 0) return nullptr;
    for (Voice& v : m_voices)
        if (v.id == voice && v.state != State::Free) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId voice) const {
    return const_cast<Mixer*>(this)->Find(voice);
}

// A free slot, else one taken from the voice that matters least: first any voice of the same
// clip beyond its cap, then the oldest one-shot sound, then the oldest one-shot, then the oldest.
Mixer::Voice& Mixer::Allocate(const std::shared_ptr<const std::vector<float>>& samples) {
    Voice* oldestOfClip = nullptr;
    int ofClip = 0;
    for (Voice& v : m_voices) {
        if (v.state == State::Playing && v.samples == samples) {
            ++ofClip;
            if (!oldestOfClip || v.id < oldestOfClip->id) oldestOfClip = &v;
        }
    }
    if (ofClip >= kMaxVoicesPerClip) return *oldestOfClip;
    for (Voice& v : m_voices)
        if (v.state == State::Free) return v;
    auto oldest = [this](auto&& accept) {
        Voice* best = nullptr;
        for (Voice& v : m_voices)
            if (accept(v) && (!best || v.id < best->id)) best = &v;
        return best;
    };
    if (Voice* v = oldest([](const Voice& v) { return v.state != State::Playing; })) return *v;
    if (Voice* v = oldest([](const Voice& v) { return !v.loop && v.channel == Channel::Sound; }))
        return *v;
    if (Voice* v = oldest([](const Voice& v) { return !v.loop; })) return *v;
    return *oldest([](const Voice&) { return true; });
}

Mixer::VoiceId Mixer::Play(const SoundClip& clip, const PlayParams& params) {
    const std::shared_ptr<const std::vector<float>>& samples = clip.sampleData();
    if (!samples || samples->empty()) return 0;
    const float volume = Clamp01(params.volume);
    std::vector<std::shared_ptr<const std::vector<float>>> released;
    std::lock_guard lock(m_mutex);
    ReapLocked(released);
    for (Voice& v : m_voices) {
        if (v.state == State::Playing && v.samples == samples && v.owner == params.owner &&
            v.channel == params.channel && v.loop == params.loop && v.frame == m_frame) {
            if (volume > v.volume) {
                v.volume = volume;
                if (v.rendered)
                    v.gainStep = (v.volume - v.gain) / static_cast<float>(kRampFrames);
                else
                    v.gain = volume;
            }
            return v.id;
        }
    }
    Voice& v = Allocate(samples);
    if (v.samples) released.push_back(std::move(v.samples));
    v = Voice{};
    v.state = State::Playing;
    v.id = m_nextId++;
    v.samples = samples;
    const float pitch =
        std::isfinite(params.pitch) ? std::clamp(params.pitch, kMinPitch, kMaxPitch) : 1.0f;
    v.step = static_cast<double>(pitch) * clip.sampleRate() / kSampleRate;
    v.volume = volume;
    v.gain = volume;
    v.loop = params.loop;
    v.channel = params.channel;
    v.owner = params.owner;
    v.frame = m_frame;
    return v.id;
}

void Mixer::StopLocked(Voice& voice) {
    if (voice.state != State::Playing) return;
    // A voice nobody has heard yet ends at once; one that sounds fades out so it does not click.
    if (!voice.rendered) {
        voice.state = State::Finished;
        return;
    }
    voice.state = State::Stopping;
    voice.volume = 0.0f;
    voice.gainStep = -voice.gain / static_cast<float>(kRampFrames);
}

void Mixer::Stop(VoiceId voice) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = Find(voice)) StopLocked(*v);
}

void Mixer::StopOwner(const void* owner) {
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices)
        if (v.owner == owner && v.state != State::Free) {
            StopLocked(v);
            v.owner = nullptr;
        }
}

void Mixer::StopAll() {
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices)
        StopLocked(v);
}

bool Mixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(m_mutex);
    const Voice* v = Find(voice);
    return v && v->state == State::Playing;
}

bool Mixer::IsOwnerPlaying(const void* owner) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_voices.begin(), m_voices.end(), [owner](const Voice& v) {
        return v.state == State::Playing && v.owner == owner;
    });
}

void Mixer::SetVolume(VoiceId voice, float volume) {
    std::lock_guard lock(m_mutex);
    Voice* v = Find(voice);
    if (!v || v->state != State::Playing) return;
    v->volume = Clamp01(volume);
    v->gainStep = (v->volume - v->gain) / static_cast<float>(kRampFrames);
}

void Mixer::SetChannelVolume(Channel channel, float volume) {
    std::lock_guard lock(m_mutex);
    Ramp& ramp = m_channels[static_cast<std::size_t>(channel)];
    ramp.Set(Clamp01(volume));
    // The ramp only smooths a change over sound already heard; with nothing of this channel
    // rendered yet (a stored switch applied at start-up) the new volume holds from the first frame.
    const bool heard = std::any_of(m_voices.begin(), m_voices.end(), [channel](const Voice& v) {
        return v.channel == channel && v.rendered &&
               (v.state == State::Playing || v.state == State::Stopping);
    });
    if (!heard) {
        ramp.current = ramp.target;
        ramp.step = 0.0f;
    }
}

float Mixer::ChannelVolume(Channel channel) const {
    std::lock_guard lock(m_mutex);
    return m_channels[static_cast<std::size_t>(channel)].target;
}

int Mixer::PlayingCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) {
        return v.state == State::Playing;
    }));
}

std::uint64_t Mixer::RenderedFrames() const {
    std::lock_guard lock(m_mutex);
    return m_renderedFrames;
}

void Mixer::OnComponentDestroyed(Component& component) {
    StopOwner(static_cast<const void*>(&component));
}

void Mixer::OnEndOfFrame() {
    std::vector<std::shared_ptr<const std::vector<float>>> released;
    std::lock_guard lock(m_mutex);
    ++m_frame;
    ReapLocked(released);
}

// Frees finished slots. Their sample stores are handed out to be released after the lock, so the
// last owner of a clip never frees its memory inside the audio thread or under the mutex.
void Mixer::ReapLocked(std::vector<std::shared_ptr<const std::vector<float>>>& released) {
    for (Voice& v : m_voices) {
        if (v.state != State::Finished) continue;
        released.push_back(std::move(v.samples));
        v = Voice{};
    }
}

void Mixer::MixVoice(Voice& voice, float* out, const float* channelGain, int frames) {
    const std::vector<float>& samples = *voice.samples;
    const std::size_t size = samples.size();
    const double length = static_cast<double>(size);
    // Channel gains ramp one way within a block, so zero at both ends is zero throughout.
    const bool channelSilent = channelGain[0] == 0.0f && channelGain[frames - 1] == 0.0f;
    const bool voiceSilent = voice.gain == 0.0f && voice.volume == 0.0f;
    voice.rendered = true;
    if ((channelSilent || voiceSilent) && voice.state == State::Playing) {
        // Out of earshot: keep time without touching the output.
        voice.position += voice.step * frames;
        if (voice.loop)
            voice.position = std::fmod(voice.position, length);
        else if (voice.position >= length)
            voice.state = State::Finished;
        return;
    }
    int i = 0;
    while (i < frames) {
        if (voice.state == State::Stopping && voice.gain <= 0.0f) {
            voice.state = State::Finished;
            return;
        }
        const auto index = static_cast<std::size_t>(voice.position);
        if (voice.gain == voice.volume && voice.step == 1.0 &&
            voice.position == static_cast<double>(index)) {
            // Steady gain at the recorded speed: a straight run of samples to the clip's end.
            const int run = static_cast<int>(
                std::min<std::size_t>(static_cast<std::size_t>(frames - i), size - index));
            const float* src = samples.data() + index;
            const float gain = voice.gain;
            float* dst = out + 2 * i;
            const float* chan = channelGain + i;
            for (int k = 0; k < run; ++k) {
                const float v = src[k] * gain * chan[k];
                dst[2 * k] += v;
                dst[2 * k + 1] += v;
            }
            voice.position += run;
            i += run;
        } else if (voice.gain == voice.volume && index + 1 < size) {
            // Steady gain at another speed: interpolate while both neighbours are in the clip.
            const float gain = voice.gain;
            const double step = voice.step;
            double position = voice.position;
            for (; i < frames; ++i) {
                const auto at = static_cast<std::size_t>(position);
                if (at + 1 >= size) break;
                const float a = samples[at];
                const auto frac = static_cast<float>(position - static_cast<double>(at));
                const float v = (a + (samples[at + 1] - a) * frac) * gain * channelGain[i];
                out[2 * i] += v;
                out[2 * i + 1] += v;
                position += step;
            }
            voice.position = position;
        } else {
            // Ramping gain, or the last sample: one frame at a time.
            if (voice.gain != voice.volume) {
                voice.gain += voice.gainStep;
                if ((voice.gainStep >= 0.0f && voice.gain >= voice.volume) ||
                    (voice.gainStep < 0.0f && voice.gain <= voice.volume))
                    voice.gain = voice.volume;
            }
            const auto frac = static_cast<float>(voice.position - static_cast<double>(index));
            float s = samples[index];
            if (frac > 0.0f) {
                const std::size_t next = index + 1;
                const float after = next < size ? samples[next] : voice.loop ? samples[0] : 0.0f;
                s += (after - s) * frac;
            }
            const float v = s * voice.gain * channelGain[i];
            out[2 * i] += v;
            out[2 * i + 1] += v;
            voice.position += voice.step;
            ++i;
        }
        if (voice.position >= length) {
            if (!voice.loop) {
                voice.state = State::Finished;
                return;
            }
            voice.position = std::fmod(voice.position, length);
        }
    }
}

void Mixer::MixBuses(const float* effects, const float* music, float* out, int frames) {
    static const float attack = Follow(kDuckAttackSeconds);
    static const float duckRelease = Follow(kDuckReleaseSeconds);
    static const float limiterRelease = Follow(kLimiterReleaseSeconds);
    for (int i = 0; i < frames; ++i) {
        const float el = effects[2 * i];
        const float er = effects[2 * i + 1];
        // Music steps back under loud effects: fast down, slowly back up.
        const float level = std::max(std::abs(el), std::abs(er));
        m_duckEnvelope +=
            (level - m_duckEnvelope) * (level > m_duckEnvelope ? attack : duckRelease);
        const float loudness =
            std::clamp((m_duckEnvelope - kDuckStart) / (kDuckFull - kDuckStart), 0.0f, 1.0f);
        const float duck = 1.0f - kDuckDepth * loudness;
        float l = el + music[2 * i] * duck;
        float r = er + music[2 * i + 1] * duck;
        // A peak limiter: the gain drops at once to what keeps this frame under the ceiling and
        // recovers smoothly, so the mix never reaches full scale and quiet mixes pass untouched.
        // The cut (1 - gain) decays rather than the gain growing: a gain stepping towards 1 in
        // floats stalls just short of it and would leave every later sample a little quieter.
        const float peak = std::max(std::abs(l), std::abs(r));
        m_limiterCut -= m_limiterCut * limiterRelease;
        if (peak * (1.0f - m_limiterCut) > kCeiling) m_limiterCut = 1.0f - kCeiling / peak;
        const float gain = 1.0f - m_limiterCut;
        l *= gain;
        r *= gain;
        out[2 * i] = l;
        out[2 * i + 1] = r;
    }
}

void Mixer::Render(float* stereoOut, int frames) {
    if (frames <= 0) return;
    std::memset(stereoOut, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
    std::lock_guard lock(m_mutex);
    float channelGain[2][kBlockFrames];
    float bus[2][2 * kBlockFrames]; // effects, music
    for (int done = 0; done < frames; done += kBlockFrames) {
        const int block = std::min(kBlockFrames, frames - done);
        for (std::size_t c = 0; c < m_channels.size(); ++c)
            for (int i = 0; i < block; ++i)
                channelGain[c][i] = m_channels[c].Advance();
        std::memset(bus, 0, sizeof(bus));
        for (Voice& v : m_voices) {
            if (v.state != State::Playing && v.state != State::Stopping) continue;
            const auto c = static_cast<std::size_t>(v.channel);
            MixVoice(v, bus[c], channelGain[c], block);
        }
        MixBuses(bus[0], bus[1], stereoOut + 2 * done, block);
    }
    m_renderedFrames += static_cast<std::uint64_t>(frames);
}

} // namespace pa
