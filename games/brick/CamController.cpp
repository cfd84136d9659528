#include "games/brick/CamController.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace Brick {

namespace {
constexpr float kTiny = 1e-6f;
}

void CamController::Describe(pa::TypeBuilder<CamController>& t) {
    t.Field("m_offset", &CamController::offset, &CamController::SetOffset)
        .Field("m_endingOffset", &CamController::m_endingOffset)
        .Field("m_freezeXPos", &CamController::m_freezeXPos)
        .Field("m_target", &CamController::m_target)
        .Field("m_moveX", &CamController::m_moveX);
}

pa::Vec3 SlerpPosition(const pa::Vec3& a, const pa::Vec3& b, float t) {
    const float la = glm::length(a);
    const float lb = glm::length(b);
    if (la < kTiny || lb < kTiny) return a + (b - a) * t;
    const pa::Vec3 da = a / la;
    const pa::Vec3 db = b / lb;
    const float cosAngle = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
    pa::Vec3 side = db - da * cosAngle;
    if (glm::length(side) < kTiny) {
        if (cosAngle > 0.0f) return da * pa::Lerp(la, lb, t);
        // Opposite directions: turn about any axis at right angles to them.
        side = glm::cross(da, std::abs(da.y) < 0.9f ? pa::kUp : pa::kRight);
    }
    side = glm::normalize(side);
    const float angle = std::acos(cosAngle) * t;
    return (da * std::cos(angle) + side * std::sin(angle)) * pa::Lerp(la, lb, t);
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
