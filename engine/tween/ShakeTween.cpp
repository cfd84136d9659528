/*
 * Draws a list of random offsets for each loop and moves through them in straight lines. Begin
 * draws the first list after the base class has stored the start value, and Offset draws again
 * when the loop changes, so both rely on m_drawnFor naming the loop the keys belong to.
 */
#include "engine/tween/ShakeTween.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace pa {

ShakeTween::ShakeTween(SceneObject& object, OffsetChannel channel, const Vec3& strength,
                       float duration, int vibrato, float randomness, bool fadeOut, bool snapping)
    : OffsetTween(object, channel, duration), m_strength(strength), m_vibrato(std::max(1, vibrato)),
      m_randomness(std::clamp(randomness, 0.0f, 180.0f)), m_fadeOut(fadeOut) {
    SetSnapping(snapping);
}

bool ShakeTween::Begin() {
    if (!OffsetTween::Begin()) return false;
    m_drawnFor = 0;
    Draw();
    return true;
}

void ShakeTween::Draw() {
    Random& random = world().random();
    const int n = m_vibrato;
    m_keys.resize(static_cast<std::size_t>(n));
    Vec3 direction = random.OnUnitSphere();
    for (int i = 0; i < n; ++i) {
        // With vibrato 4 and fading, the sizes are 1, 0.75, 0.5 and 0.25.
        const float size = m_fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
        m_keys[static_cast<std::size_t>(i)] = m_strength * direction * size;
        Vec3 axis = glm::cross(direction, random.OnUnitSphere());
        // A second random vector nearly parallel to direction gives no usable axis, so a fixed one
        // is taken that is not parallel either.
        if (glm::length(axis) < 1e-4f)
            axis = glm::cross(direction, std::fabs(direction.y) < 0.9f ? kUp : kRight);
        const float turn = random.Range(-m_randomness, m_randomness);
        // The axis is perpendicular to direction, so turn is the full angle away from the exact
        // opposite.
        direction = glm::normalize(AngleAxis(turn, axis) * -direction);
    }
}

Vec3 ShakeTween::Offset(float u, int cycle) {
    if (cycle != m_drawnFor) {
        m_drawnFor = cycle;
        Draw();
    }
    const int n = static_cast<int>(m_keys.size());
    // n keys plus the start at both ends make n + 1 stretches: with 4 keys, u = 0.3 gives x = 1.5,
    // halfway from the first key to the second.
    const float x = u * static_cast<float>(n + 1);
    const int i = std::clamp(static_cast<int>(x), 0, n);
    const float within = x - static_cast<float>(i);
    const Vec3 from = i == 0 ? Vec3(0.0f) : m_keys[static_cast<std::size_t>(i - 1)];
    const Vec3 to = i == n ? Vec3(0.0f) : m_keys[static_cast<std::size_t>(i)];
    return from + (to - from) * within;
}

} // namespace pa
