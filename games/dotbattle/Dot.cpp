#include "games/dotbattle/Dot.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/visual/Outline.h"

namespace Mathc3 {

namespace {
const pa::Vec3 kJolt{0.0f, 1.0f, 0.0f};
constexpr float kJoltSeconds = 0.1f;
constexpr int kJoltVibrato = 2;
const pa::Vec3 kVibration{0.0f, 0.25f, 0.0f};
constexpr float kVibrationSeconds = 0.2f;
constexpr int kVibrationVibrato = 1;
constexpr float kElasticity = 1.0f;
constexpr int kForever = -1;
const pa::Color kHighLightMaxColor{255.0f / 255.0f, 50.0f / 255.0f, 0.0f, 1.0f};
const pa::Color kHighLightPlainColor{0.0f, 0.0f, 0.0f, 1.0f};
} // namespace

void Dot::Describe(pa::TypeBuilder<Dot>& t) {
    t.Field("Type", &Dot::Type);
}

void Dot::Awake() {
    m_outline = GetComponent<pa::Outline>();
}

void Dot::OnDestroy() {
    vibrateSeq.Kill();
}

void Dot::VibrateOnce() {
    pa::Tween::PunchPosition(transform(), kJolt, kJoltSeconds, kJoltVibrato, kElasticity);
}

void Dot::Vibrate(bool status) {
    vibrateSeq.Kill();
    if (!status) return;
    vibrateSeq = pa::Sequence::Create(world());
    vibrateSeq
        .Append(pa::Tween::PunchPosition(transform(), kVibration, kVibrationSeconds,
                                         kVibrationVibrato, kElasticity))
        .SetLoops(kForever, pa::LoopType::Yoyo);
}

bool Dot::isVibrating() const {
    return vibrateSeq.IsActive();
}

void Dot::MoveTo(const pa::Vec3& position, float seconds) {
    m_move.Kill();
    m_move = pa::Tween::Move(transform(), position, seconds);
}

void Dot::Shake(float seconds, float strength, int vibrato, float randomness,
                pa::CallbackOwner owner, std::function<void()> done) {
    pa::Tween::ShakePosition(transform(), strength, seconds, vibrato, randomness, true, false)
        .OnComplete(owner, std::move(done));
}

void Dot::HighLight(bool status) {
    if (m_outline) m_outline->SetEnabled(status);
}

void Dot::HighLightMax(bool status) {
    if (m_outline) m_outline->SetOutlineColor(status ? kHighLightMaxColor : kHighLightPlainColor);
}

bool Dot::isHighlighted() const {
    return m_outline && m_outline->enabled();
}

} // namespace Mathc3
