#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Brick {

/// The tap marker: a screen-space image (with a child image) that jumps to every tap and pulses.
/// Invisible until the first tap, and hidden while one of its panels (a result, the pause menu)
/// is shown, so that it never covers what a panel says.
class UI : public pa::Component {
public:
    /// Pulse scale: the starting scale plus 0.1 on every axis.
    pa::Vec3 scaleTo{0.0f};
    /// The starting scale.
    pa::Vec3 scaleFrom{0.0f};

    void Start() override;
    void Update() override;

    /// Whether one of the marker's panels is shown now.
    bool PanelShown() const;

    static void Describe(pa::TypeBuilder<UI>& t);

private:
    void Paint(float alpha);

    static constexpr float kPulseGrowth = 0.1f;
    static constexpr float kPulseSeconds = 0.1f;

    float m_offsetY = 0.0f;
    float m_offsetX = 0.0f;
    std::vector<pa::Ref<pa::SceneObject>> m_panels;
};

} // namespace Brick
