/*
 * Puts the clip asset, the record types and the source component into the global type registry,
 * each under a string name equal to its C++ type name.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/TypeRegistry.h"

namespace pa {

void RegisterAudioTypes() {
    TypeRegistry::Global().AddAsset<SoundClip>("SoundClip");
    TypeRegistry::Global().AddRecord<SynthPatch>("SynthPatch");
    TypeRegistry::Global().AddRecord<SynthLayer>("SynthLayer");
    TypeRegistry::Global().AddRecord<Envelope>("Envelope");
    TypeRegistry::Global().AddRecord<MusicStyle>("MusicStyle");
    TypeRegistry::Global().AddComponent<AudioSource>("AudioSource");
}

} // namespace pa
