#include "games/brick/CamController.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace Brick {

void CamController::Describe(pa::TypeBuilder<CamController>& t) {
    t.Field("m_offset", &CamController::offset, &CamController::SetOffset)
        .Field("m_endingOffset", &CamController::m_endingOffset)
        .Field("m_freezeXPos", &CamController::m_freezeXPos)
        .Field("m_target", &CamController::m_target)
        .Field("m_moveX", &CamController::m_moveX);
}

void CamController::Update() {
    pa::SceneObject* target = m_target.get();
    if (!target) return;
    const pa::Vec3 at = target->transform().position();
    const pa::Vec3 desired{m_freezeXPos ? m_moveX : at.x + m_offset.x, at.y + m_offset.y,
                           at.z + m_offset.z};
    const float t = std::clamp(world().time().deltaTime * kFollowRate, 0.0f, 1.0f);
    transform().SetPosition(SlerpPosition(transform().position(), desired, t));
}

} // namespace Brick
