/*
 * Starts and stops sounds in the world's Mixer. Every voice carries the source's owner key, which
 * Stop and isPlaying use; m_voice remembers only the voice of the last Play, for restarting it and
 * following its volume.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

#include <algorithm>

namespace pa {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume).Range(0.0f, 1.0f);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("music", &AudioSource::music);
    t.Method("Play", &AudioSource::Play).Method("Stop", &AudioSource::Stop);
}

Mixer::PlayParams AudioSource::Params(float gain, bool looping) const {
    Mixer::PlayParams p;
    // A volume of 0.8 with a scale of 2 gives 1.6 and plays at 1.
    p.volume = std::clamp(gain, 0.0f, 1.0f);
    p.loop = looping;
    p.channel = music ? Mixer::Channel::Music : Mixer::Channel::Sound;
    p.owner = OwnerKey();
    return p;
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    Mixer& mixer = world().Service<Mixer>();
    mixer.Stop(m_voice);
    m_voice = mixer.Play(*clip, Params(volume, loop));
    m_playingVolume = volume;
}

void AudioSource::Stop() {
    if (Mixer* mixer = world().FindService<Mixer>()) mixer->StopOwner(OwnerKey());
    // Zero means no voice to follow, so Update does nothing until the next Play.
    m_voice = 0;
}

void AudioSource::PlayOneShot(const AssetRef<SoundClip>& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    // The voice is not kept, so later volume changes do not reach it, though Stop does through the
    // owner key.
    world().Service<Mixer>().Play(*oneShot, Params(volume * volumeScale, false));
}

bool AudioSource::isPlaying() const {
    const Mixer* mixer = world().FindService<Mixer>();
    return mixer && mixer->IsOwnerPlaying(OwnerKey());
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    // An exact comparison works because m_playingVolume is a plain copy of volume.
    if (m_voice == 0 || volume == m_playingVolume) return;
    if (Mixer* mixer = world().FindService<Mixer>()) mixer->SetVolume(m_voice, volume);
    m_playingVolume = volume;
}

void AudioSource::OnDisable() {
    Stop();
}

} // namespace pa
