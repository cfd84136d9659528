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
    m_jolt.Kill();
}

// Punches and shakes swing about the position the dot has when they begin, so each begins with
// the dot at rest in its cell: a move still under way is finished first.
void Dot::Settle() {
    if (m_move.IsActive()) m_move.Kill(true);
}

void Dot::VibrateOnce() {
    Settle();
    m_jolt.Kill(true);
    m_jolt = pa::Tween::PunchPosition(transform(), kJolt, kJoltSeconds, kJoltVibrato, kElasticity);
    m_joltEnds = world().time().time + kJoltSeconds;
}

void Dot::Vibrate(bool status) {
    // Stopped or restarted, the vibration first springs back to the cell, so nothing drifts.
    vibrateSeq.Kill(true);
    if (!status) return;
    Settle();
    vibrateSeq = pa::Sequence::Create(world());
    vibrateSeq
        .Append(pa::Tween::PunchPosition(transform(), kVibration, kVibrationSeconds,
                                         kVibrationVibrato, kElasticity))
        .SetLoops(kForever, pa::LoopType::Yoyo);
    // A jolt under way holds the dot off its cell: the vibration begins once it is over.
    const float joltLeft = m_jolt.IsActive() ? m_joltEnds - world().time().time : 0.0f;
    if (joltLeft > 0.0f) vibrateSeq.SetDelay(joltLeft);
}

void Dot::GrowIn(float seconds) {
    Settle();
    transform().SetLocalScale(pa::Vec3(0.0f));
    pa::Tween::Scale(transform(), 1.0f, seconds).SetEase(pa::Ease::OutBack);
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
    Settle();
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
