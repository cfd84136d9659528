/*
 * Turns progress into a shrinking sine wave that scales a fixed strength vector; OffsetTween keeps
 * the start value and does the writing.
 */
#include "engine/tween/PunchTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pa {

PunchTween::PunchTween(SceneObject& object, OffsetChannel channel, const Vec3& strength,
                       float duration, int vibrato, float elasticity)
    : OffsetTween(object, channel, duration), m_strength(strength), m_vibrato(std::max(0, vibrato)),
      m_elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {}

float PunchTween::Wave(float u, int vibrato, float elasticity) {
    // With vibrato 2 there are 5 swings; u = 0.3 gives x = 1.5, the peak of swing 1, with size
    // 4/5, so the result is -0.8 * elasticity.
    const int swings = 2 * std::max(0, vibrato) + 1;
    const float x = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(swings);
    // At u = 1, x equals swings; the cap keeps i on the last swing, whose sine ends at about 0.
    const int i = std::min(static_cast<int>(x), swings - 1);
    const float within = x - static_cast<float>(i);
    const float size = static_cast<float>(swings - i) / static_cast<float>(swings);
    const float side = (i & 1) ? -elasticity : 1.0f;
    return side * size * std::sin(std::numbers::pi_v<float> * within);
}

Vec3 PunchTween::Offset(float u, int) {
    return m_strength * Wave(u, m_vibrato, m_elasticity);
}

} // namespace pa
