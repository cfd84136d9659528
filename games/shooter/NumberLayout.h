#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace pa {
class Camera;
class TextLabel;
} // namespace pa

namespace Gustorb {

/// Keeps the lane's numbers readable, beside the manager on its object: a ball's power sits on
/// the face of the ball the camera sees, grows with the ball only up to a share of the screen
/// and stays inside the screen however big the ball gets; the health of an enemy walking behind
/// another, whose number would pile onto the one in front, is faded.
class NumberLayout : public pa::Component {
public:
    /// Describes the fields for scene files.
    static void Describe(pa::TypeBuilder<NumberLayout>& t);

    /// Places the power labels and fades the health labels, after everything has moved.
    void LateUpdate() override;

private:
    struct Placed {
        pa::Vec2 min{0.0f};
        pa::Vec2 max{0.0f};
    };
    void PlaceOnBall(const pa::Camera& camera, pa::SceneObject& ball);
    void FadeColumns(const pa::Camera& camera);

    float m_maxScreenHeight = 0.08f;
    float m_screenMargin = 0.02f;
    float m_ballLabelLift = 0.35f;
    float m_behindAlpha = 0.3f;
    std::vector<Placed> m_placed;
};

} // namespace Gustorb
