/*
 * Lists the fields of layers and patches for sound files, and derives new patches by scaling pitch
 * or time. Transposed and Stretched each change a copy and touch separate fields, so they can be
 * chained in either order.
 */
#include "engine/audio/SynthPatch.h"

#include "engine/core/TypeBuilder.h"

#include <algorithm>

namespace pa {

void SynthLayer::Describe(TypeBuilder<SynthLayer>& t) {
    // A layer's times size the clip rendered from it at load: each is bounded by a clip's length.
    t.Field("wave", &SynthLayer::wave)
        .Field("start", &SynthLayer::start)
        .Range(0.0f, SynthLayer::kMaxSeconds);
    t.Field("hold", &SynthLayer::hold)
        .Range(0.0f, SynthLayer::kMaxSeconds)
        .Field("envelope", &SynthLayer::envelope);
    t.Field("gain", &SynthLayer::gain).Field("frequency", &SynthLayer::frequency);
    t.Field("frequencyEnd", &SynthLayer::frequencyEnd).Field("sweepShape", &SynthLayer::sweepShape);
    t.Field("duty", &SynthLayer::duty).Range(0.0f, 1.0f);
    t.Field("vibratoRate", &SynthLayer::vibratoRate)
        .Field("vibratoDepth", &SynthLayer::vibratoDepth);
    t.Field("filter", &SynthLayer::filter).Field("cutoff", &SynthLayer::cutoff);
    t.Field("cutoffEnd", &SynthLayer::cutoffEnd).Field("resonance", &SynthLayer::resonance);
}

void SynthPatch::Describe(TypeBuilder<SynthPatch>& t) {
    t.Field("level", &SynthPatch::level).Range(0.0f, 1.0f).Field("layers", &SynthPatch::layers);
}

// Takes the latest end, whatever the order of the layers: ends at 0.3, 0.5 and 0.2 s give 0.5.
// Without layers it is 0.
float SynthPatch::Length() const {
    float end = 0.0f;
    for (const SynthLayer& layer : layers)
        end = std::max(end, layer.End());
    return end;
}

SynthPatch SynthPatch::Transposed(float factor) const {
    SynthPatch out = *this;
    for (SynthLayer& layer : out.layers) {
        layer.frequency *= factor;
        // An end value of 0 means "hold the start value" and stays 0 when multiplied, so unswept
        // layers remain unswept.
        layer.frequencyEnd *= factor;
        layer.cutoff *= factor;
        layer.cutoffEnd *= factor;
    }
    return out;
}

SynthPatch SynthPatch::Stretched(float factor) const {
    SynthPatch out = *this;
    for (SynthLayer& layer : out.layers) {
        // Every term of End() is scaled, so Length() grows by the same factor. Vibrato keeps its
        // rate in Hz.
        layer.start *= factor;
        layer.hold *= factor;
        layer.envelope.attack *= factor;
        layer.envelope.decay *= factor;
        layer.envelope.release *= factor;
    }
    return out;
}

} // namespace pa
