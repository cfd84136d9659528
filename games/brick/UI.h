#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Brick {

class BrickData;
class BuildBtn;

/// The tap marker: a screen-space ring (with a child ring) that jumps to every tap and pulses.
/// Invisible until the first tap, and hidden while one of its panels (a result, the pause menu)
/// is shown, so that it never covers what a panel says. A tap on a colour button rings the button
/// instead: the marker centres on it, wide enough to leave its cap, colour and symbol in sight.
class UI : public pa::Component {
public:
    /// Pulse scale: the starting scale plus 0.1 on every axis.
    pa::Vec3 scaleTo{0.0f};
    /// The starting scale.
    pa::Vec3 scaleFrom{0.0f};

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    /// The hole of the marker's ring, as a share of the marker's width.
    static constexpr float kRingHole = 0.8f;

    /// Whether one of the marker's panels is shown now.
    bool PanelShown() const;

    static void Describe(pa::TypeBuilder<UI>& t);

private:
    void Paint(float alpha);
    /// Remembers the colour button pressed this frame.
    void ButtonPressed(BrickData* kind);
    /// Centres the ring on button, its hole as wide as m_buttonRingRadius; false when it cannot.
    bool RingButton(const BuildBtn& button);

    static constexpr float kPulseGrowth = 0.1f;
    static constexpr float kPulseSeconds = 0.1f;

    float m_offsetY = 0.0f;
    float m_offsetX = 0.0f;
    std::vector<pa::Ref<pa::SceneObject>> m_panels;
    // World radius the ring's hole keeps around a colour button's centre.
    float m_buttonRingRadius = 0.0f;
    // The authored size, worn at a tap that is on no button.
    pa::Vec2 m_size{0.0f};
    // The kind of the colour button pressed this frame, if any.
    BrickData* m_pressed = nullptr;
};

} // namespace Brick
