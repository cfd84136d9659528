#pragma once

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"

namespace pa {

/// Plays sound clips from a scene object through the world's Mixer. Play restarts the source's
/// clip, so that calling it several times in one frame sounds once; PlayOneShot layers clips over
/// it. Disabling or destroying the source silences everything it plays.
class AudioSource : public Component {
public:
    AssetRef<SoundClip> clip; ///< the clip Play starts
    float volume = 1.0f;      ///< 0..1, followed while the clip plays
    bool loop = false;        ///< Play repeats the clip until Stop
    bool playOnAwake = true;  ///< Play as soon as the source is enabled
    bool music = false;       ///< plays on the music channel instead of the sound channel

    /// Describes the fields and the callable Play and Stop for scene files.
    static void Describe(TypeBuilder<AudioSource>& t);

    /// Starts the clip from its beginning, cutting off this source's previous Play.
    void Play();
    /// Stops everything this source plays, one-shots included.
    void Stop();
    /// Plays a clip once at volume × volumeScale, over whatever the source already plays. Several
    /// starts of one clip in one frame merge into one.
    void PlayOneShot(const AssetRef<SoundClip>& oneShot, float volumeScale = 1.0f);
    /// True while anything this source started still sounds.
    bool isPlaying() const;

    /// Plays the clip when playOnAwake is set.
    void OnEnable() override;
    /// Carries a changed volume over to the playing clip.
    void Update() override;
    /// Stops everything the source plays.
    void OnDisable() override;

private:
    Mixer::PlayParams Params(float gain, bool looping) const;
    const void* OwnerKey() const { return static_cast<const Component*>(this); }

    Mixer::VoiceId m_voice = 0;
    float m_playingVolume = 1.0f;
};

} // namespace pa
