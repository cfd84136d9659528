/*
 * Moves the camera rig towards its target each frame and widens the camera's view on narrow
 * screens. Start stores the authored field of view, and Update fits the view from that stored
 * value before following, so the widening doesn't build up from frame to frame.
 */
#include "games/brick/CamController.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"

#include <algorithm>
#include <cmath>

namespace Brick {

void CamController::Describe(pa::TypeBuilder<CamController>& t) {
    t.Field("m_offset", &CamController::offset, &CamController::SetOffset)
        .Field("m_endingOffset", &CamController::m_endingOffset)
        .Field("m_freezeXPos", &CamController::m_freezeXPos)
        .Field("m_target", &CamController::m_target)
        .Field("m_moveX", &CamController::m_moveX)
        .Field("m_frameAspect", &CamController::m_frameAspect);
}

float CamController::FieldOfViewFor(float fieldOfView, float frameAspect, float aspect) {
    if (frameAspect <= 0.0f || aspect <= 0.0f || aspect >= frameAspect) return fieldOfView;
    // Half the view height grows by frameAspect / aspect, which keeps the width. With 60 degrees,
    // a frame aspect of 1 and a screen of 0.5, tan(30) = 0.577 doubles to 1.155, giving about 98
    // degrees.
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * frameAspect / aspect;
    return glm::degrees(2.0f * std::atan(halfHeight));
}

void CamController::Start() {
    if (pa::SceneObject* eye = object().child(0)) {
        if (const auto* camera = eye->GetComponent<pa::Camera>())
            m_authoredFieldOfView = camera->fieldOfView();
    }
}

void CamController::FitView() {
    pa::SceneObject* eye = object().child(0);
    auto* camera = eye ? eye->GetComponent<pa::Camera>() : nullptr;
    if (!camera || m_authoredFieldOfView <= 0.0f) return;
    camera->SetFieldOfView(FieldOfViewFor(m_authoredFieldOfView, m_frameAspect, camera->aspect()));
}

void CamController::Update() {
    FitView();
    pa::SceneObject* target = m_target.get();
    if (!target) return;
    const pa::Vec3 at = target->transform().position();
    const pa::Vec3 desired{m_freezeXPos ? m_moveX : at.x + m_offset.x, at.y + m_offset.y,
                           at.z + m_offset.z};
    // Covers a share of the way per frame: 0.1 seconds gives 0.5, and 0.2 seconds or more lands on
    // the goal without overshooting.
    const float t = std::clamp(world().time().deltaTime * kFollowRate, 0.0f, 1.0f);
    transform().SetPosition(SlerpPosition(transform().position(), desired, t));
}

} // namespace Brick
