#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pa {
class Camera;
}

namespace Gustorb {

/// Frames the lane for the screen's shape: the camera on its object looks down the lane at a
/// pitch chosen by the aspect (steep on a tall screen, flatter on a wide one, so that the lane
/// fills the width there too) and stands as close as it can while the lane's box, rails and far
/// end included, stays inside the screen's margins. Framed again whenever the screen turns.
class LaneCamera : public pa::Component {
public:
    /// Where the camera stands and how it looks for one screen shape.
    struct Framing {
        pa::Vec3 position{0.0f};
        float pitch = 0.0f;
    };
    /// The shape of screen that m_uprightPitch is made for (9:16 upright)...
    static constexpr float kUprightAspect = 9.0f / 16.0f;
    /// ...and the one of m_widePitch (16:9 on its side).
    static constexpr float kWideAspect = 16.0f / 9.0f;

    /// Describes the fields for scene files.
    static void Describe(pa::TypeBuilder<LaneCamera>& t);

    /// Frames the lane before the first picture.
    void Start() override;
    /// Frames it again when the screen's shape changed.
    void LateUpdate() override;

    /// The pitch for a screen of aspect (width over height): m_uprightPitch at 9:16, m_widePitch
    /// at 16:9, in between and beyond along the logarithm of the aspect, kept to [10, 80] degrees.
    float PitchFor(float aspect) const;
    /// The framing of the lane's box on a screen of aspect for a vertical field of view.
    Framing FrameFor(float aspect, float fieldOfView) const;

private:
    void Apply(pa::Camera& camera);

    pa::Vec3 m_frameMin{-3.3f, 0.0f, -1.5f};
    pa::Vec3 m_frameMax{3.3f, 1.5f, 19.0f};
    float m_uprightPitch = 45.0f;
    float m_widePitch = 28.0f;
    float m_sideMargin = 0.02f;
    float m_bottomMargin = 0.03f;
    float m_topMargin = 0.06f;
    float m_framedAspect = 0.0f;
};

} // namespace Gustorb
