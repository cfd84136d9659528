/*
 * Runs after the frame's updates and moves two things in a fixed order: the display character is
 * placed from the camera's present z, then the camera eases towards the target plus an offset.
 * IsActive switches both off, which the finish uses to take over the camera.
 */
#include "games/runner/CamController.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

#include <algorithm>

namespace Loomrun {

void CamController::Describe(pa::TypeBuilder<CamController>& t) {
    t.Group("Level Design")
        .Field("m_target", &CamController::m_target)
        .Required()
        .Field("m_character", &CamController::m_character)
        .Field("m_speed", &CamController::m_speed)
        .Field("m_offset", &CamController::m_offset)
        .Field("m_characterOffset", &CamController::m_characterOffset)
        .Field("IsActive", &CamController::IsActive);
}

void CamController::LateUpdate() {
    if (!IsActive) return;
    const pa::Vec3 from = transform().position();
    if (pa::SceneObject* character = m_character.get()) {
        const pa::Vec3 at = character->transform().position();
        // Replaces z alone, so the character keeps its own x and height.
        character->transform().SetPosition({at.x, at.y, from.z + m_characterOffset});
    }
    pa::SceneObject* target = m_target.get();
    if (!target) return;
    const pa::Vec3 goal = target->transform().position() + m_offset;
    // The share of the way covered this frame: 0.02 s at speed 5 gives 0.1. The clamp stops a long
    // frame from overshooting, as 0.5 s would give 2.5 and becomes 1.
    const float t = std::clamp(world().time().deltaTime * m_speed, 0.0f, 1.0f);
    transform().SetPosition(pa::SlerpPosition(from, goal, t));
}

} // namespace Loomrun
