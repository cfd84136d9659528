#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Brick {

/// The tap marker: a screen-space image (with a child image) that jumps to every tap and pulses.
/// Invisible until the first tap.
class UI : public pa::Component {
public:
    /// Pulse scale: the starting scale plus 0.1 on every axis.
    pa::Vec3 scaleTo{0.0f};
    /// The starting scale.
    pa::Vec3 scaleFrom{0.0f};

    void Start() override;
    void Update() override;

    static void Describe(pa::TypeBuilder<UI>& t);

private:
    static constexpr float kPulseGrowth = 0.1f;
    static constexpr float kPulseSeconds = 0.1f;

    float m_offsetY = 0.0f;
    float m_offsetX = 0.0f;
};

} // namespace Brick
