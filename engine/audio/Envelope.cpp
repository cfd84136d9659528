#include "engine/audio/Envelope.h"

#include "engine/core/TypeBuilder.h"

#include <algorithm>

namespace pa {

void Envelope::Describe(TypeBuilder<Envelope>& t) {
    // Each stage is bounded like a clip's length: the clip is rendered from them at load.
    t.Field("attack", &Envelope::attack)
        .Range(0.0f, kMaxSeconds)
        .Field("decay", &Envelope::decay)
        .Range(0.0f, kMaxSeconds);
    t.Field("sustain", &Envelope::sustain)
        .Range(0.0f, 1.0f)
        .Field("release", &Envelope::release)
        .Range(0.0f, kMaxSeconds);
}

namespace {

// Loudness before the release begins: linear attack, then a quadratic fall to the sustain level
// (a curved fall sounds natural where a straight one sounds mechanical).
float HeldLevel(const Envelope& e, float t) {
    if (t < e.attack) return t / e.attack;
    const float intoDecay = t - e.attack;
    if (intoDecay < e.decay) {
        const float rest = 1.0f - intoDecay / e.decay;
        return e.sustain + (1.0f - e.sustain) * rest * rest;
    }
    return e.sustain;
}

} // namespace

float Envelope::Level(float t, float hold) const {
    if (t < 0.0f) return 0.0f;
    if (t < hold) return HeldLevel(*this, t);
    const float intoRelease = t - hold;
    if (intoRelease >= release) return 0.0f;
    const float rest = 1.0f - intoRelease / release;
    return std::clamp(HeldLevel(*this, hold), 0.0f, 1.0f) * rest * rest;
}

} // namespace pa
