#pragma once

// Engine-internal: a punch of a local position, scale or rotation.

#include "engine/tween/OffsetTween.h"

namespace pa {

/// Springs out towards strength and back, 2 * vibrato + 1 swings in all, alternating sides and
/// shrinking evenly to nothing; elasticity scales the swings to the opposite side.
class PunchTween final : public OffsetTween {
public:
    /// A punch of channel towards strength.
    PunchTween(SceneObject& object, OffsetChannel channel, const Vec3& strength, float duration,
               int vibrato, float elasticity);

    /// The swing factor at progress u: +1 at the first peak, 0 at both ends.
    static float Wave(float u, int vibrato, float elasticity);

protected:
    Vec3 Offset(float u, int cycle) override;

private:
    Vec3 m_strength;
    int m_vibrato;
    float m_elasticity;
};

} // namespace pa
