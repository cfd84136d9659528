#include "engine/audio/SynthPatch.h"

#include <algorithm>

namespace pa {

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
        layer.frequencyEnd *= factor;
        layer.cutoff *= factor;
        layer.cutoffEnd *= factor;
    }
    return out;
}

SynthPatch SynthPatch::Stretched(float factor) const {
    SynthPatch out = *this;
    for (SynthLayer& layer : out.layers) {
        layer.start *= factor;
        layer.hold *= factor;
        layer.envelope.attack *= factor;
        layer.envelope.decay *= factor;
        layer.envelope.release *= factor;
    }
    return out;
}

} // namespace pa
