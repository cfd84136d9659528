/*
 * Registers each field of a music style by its name in the files, so the TypeBuilder can link the
 * names to the members. The strings are the file format: renaming one would leave existing files
 * with a key that matches no field.
 */
#include "engine/audio/MusicStyle.h"

#include "engine/core/TypeBuilder.h"

namespace pa {

void MusicStyle::Describe(TypeBuilder<MusicStyle>& t) {
    t.Field("tempo", &MusicStyle::tempo).Field("root", &MusicStyle::root);
    t.Field("scale", &MusicStyle::scale).Field("chords", &MusicStyle::chords);
    t.Field("bass", &MusicStyle::bass).Field("lead", &MusicStyle::lead);
    t.Field("kick", &MusicStyle::kick).Field("snare", &MusicStyle::snare);
    t.Field("hat", &MusicStyle::hat).Field("bassVoice", &MusicStyle::bassVoice);
    t.Field("leadVoice", &MusicStyle::leadVoice).Field("padVoice", &MusicStyle::padVoice);
    t.Field("kickSound", &MusicStyle::kickSound).Field("snareSound", &MusicStyle::snareSound);
    t.Field("hatSound", &MusicStyle::hatSound);
    t.Field("drumGain", &MusicStyle::drumGain).Field("level", &MusicStyle::level).Range(0, 1);
}

} // namespace pa
