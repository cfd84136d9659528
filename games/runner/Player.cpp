/*
 * Moves the runner in two ways: the per-frame update pushes it along its forward direction, while
 * steering calls shift its local position and clamp x. Both do nothing until the active flag is
 * set, and both scale by frame time, so speed does not depend on the frame rate.
 */
#include "games/runner/Player.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

#include <algorithm>

namespace Loomrun {

void Player::Describe(pa::TypeBuilder<Player>& t) {
    t.Group("Level Design")
        .Field("m_moveSpeed", &Player::m_moveSpeed)
        .Field("m_angularSpeed", &Player::m_angularSpeed)
        .Field("m_movementLimit", &Player::m_movementLimit)
        .Check([](const Player& p) { return p.m_movementLimit.size() >= 2; },
               "needs two limits: the smallest and the largest local x")
        .Field("m_stampLogoPoses", &Player::m_stampLogoPoses)
        .Check(
            [](const Player& p) {
                // The size alone is not enough: the field starts as nine empty references, which
                // must still be refused.
                return p.m_stampLogoPoses.size() == kSlotCount &&
                       std::all_of(p.m_stampLogoPoses.begin(), p.m_stampLogoPoses.end(),
                                   [](const pa::Ref<pa::SceneObject>& s) { return bool(s); });
            },
            "needs nine stamp slots, one for each gate position")
        .Field("m_cloth", &Player::m_cloth)
        .Required()
        .Field("m_isActive", &Player::m_isActive);
}

void Player::MoveForward() {
    if (!m_isActive) return;
    pa::Transform& t = transform();
    t.SetPosition(t.position() + t.forward() * (world().time().deltaTime * m_moveSpeed));
}

void Player::SetPosition(const pa::Vec3& pos) {
    if (!m_isActive) return;
    pa::Transform& t = transform();
    pa::Vec3 local = t.localPosition() + pos * world().time().deltaTime * m_angularSpeed;
    // Fewer than two limits leave x free. With limits -2 and 2, a step to 2.5 ends at 2.
    if (m_movementLimit.size() >= 2)
        local.x = std::min(std::max(local.x, m_movementLimit[0]), m_movementLimit[1]);
    t.SetLocalPosition(local);
}

Player* Player::Of(pa::SceneObject* object) {
    return object ? object->GetComponentInParent<Player>() : nullptr;
}

} // namespace Loomrun
