#pragma once

namespace pa {

/// Registers the audio classes for scene and asset files: the SoundClip asset and the
/// AudioSource component. Safe to call more than once.
void RegisterAudioTypes();

} // namespace pa
