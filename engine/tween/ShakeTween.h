#pragma once

// Engine-internal: a shake of a local position, scale or rotation.

#include "engine/tween/OffsetTween.h"

#include <vector>

namespace pa {

/// Passes through vibrato random offsets, evenly spaced and joined by straight lines, from and
/// back to the start. Each offset points opposite the one before, turned by up to randomness
/// degrees, and is scaled per axis by strength; fading shrinks them evenly towards the end. The
/// offsets are drawn from the world's random source when each loop starts.
class ShakeTween final : public OffsetTween {
public:
    /// A shake of channel by up to strength.
    ShakeTween(SceneObject& object, OffsetChannel channel, const Vec3& strength, float duration,
               int vibrato, float randomness, bool fadeOut, bool snapping);

protected:
    bool Begin() override;
    Vec3 Offset(float u, int cycle) override;

private:
    void Draw();

    Vec3 m_strength;
    int m_vibrato;
    float m_randomness;
    bool m_fadeOut;
    std::vector<Vec3> m_keys;
    int m_drawnFor = -1;
};

} // namespace pa
