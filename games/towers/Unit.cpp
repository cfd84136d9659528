/*
 * Walks a unit to its target tower and runs its fight with one other unit. Update moves only while
 * Enemy() is null; DetectEnemy sets m_enemy and starts the Attack coroutine, which strikes through
 * the enemy's DecreaseHealth. AttackCoroutine doubles as the flag for a running fight, so the ways
 * out of a fight go through ResetAttack, which clears it.
 */
#include "games/towers/Unit.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/visual/Animator.h"
#include "engine/visual/SkinnedMeshRenderer.h"
#include "games/towers/Tower.h"

#include <cmath>
#include <glm/trigonometric.hpp>

namespace {
constexpr const char* kIdPrefix = "u_";
const pa::Quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
} // namespace

void Unit::Describe(pa::TypeBuilder<Unit>& t) {
    t.Group("Unit")
        .Field("m_unitData", &Unit::m_unitData)
        .Required()
        .Field("m_hitFx", &Unit::m_hitFx)
        .Field("m_team", &Unit::Team, &Unit::SetTeam)
        .Field("m_health", &Unit::m_health)
        .Range(0.0f, 100000.0f);
    t.Group("Run time")
        .Field("ID", &Unit::ID)
        .ReadOnly()
        .Field("m_tower", &Unit::m_tower)
        .ReadOnly()
        .Field("m_targetTower", &Unit::m_targetTower)
        .ReadOnly();
}

void Unit::Awake() {
    ID = kIdPrefix + std::to_string(world().random().Range(1, kIdLimit));
    m_animator = GetComponentInChildren<pa::Animator>();
}

// Checks the pending flag as well as the reference, so a dead enemy still waiting for removal
// counts as none.
Unit* Unit::Enemy() const {
    Unit* enemy = m_enemy.get();
    return enemy && !enemy->object().destroyPending() ? enemy : nullptr;
}

void Unit::Update() {
    const ::Tower* target = m_targetTower.get();
    if (Enemy() || !target) return;
    pa::Transform& t = transform();
    // The step follows the facing set in an earlier frame; the turn below counts from the next
    // step.
    t.Translate(t.forward() * (kWalkSpeed * world().time().deltaTime));
    // Only the turn about the vertical axis: the figure stays upright however high the target.
    const pa::Vec3 to = target->transform().position() - t.position();
    // Right above or below the target there is no heading, and atan2(0, 0) would snap the unit to
    // face +z, so the last facing stays.
    if (to.x == 0.0f && to.z == 0.0f) return;
    // The angle is measured from +z, hence x comes first: a target along +x gives 90 degrees, one
    // along +z gives 0.
    t.SetRotation(pa::AngleAxis(glm::degrees(std::atan2(to.x, to.z)), pa::kUp));
}

void Unit::ChangeMesh(pa::AssetRef<pa::Material> mat) {
    if (auto* mesh = GetComponentInChildren<pa::SkinnedMeshRenderer>(true)) mesh->SetMaterial(mat);
}

void Unit::DetectEnemy() {
    if (AttackCoroutine && !m_tower && m_enemy) return;
    const auto hits = world().Service<pa::Physics>().SphereCastAll(
        transform().position(), kDetectRadius, transform().forward(), kDetectDistance,
        pa::Physics::kAllLayers);
    for (const pa::RaycastHit& hit : hits) {
        Unit* other = hit.object ? hit.object->GetComponentInParent<Unit>() : nullptr;
        // The sweep can hit this unit itself, which the ID test drops. Testing AttackCoroutine on
        // each pass makes the first match win, as the hits after it are skipped.
        if (AttackCoroutine || !other || other->ID == ID || !other->m_tower ||
            other->m_team == m_team || !m_tower)
            continue;
        m_enemy = other;
        StopRoutine(AttackCoroutine);
        AttackCoroutine = StartRoutine(Attack());
        world().log().Info(object().name() + " attack " + other->object().name());
        if (m_animator) {
            m_animator->ResetTrigger("Walk");
            m_animator->ResetTrigger("Idle A");
            m_animator->SetTrigger("Peck");
        }
    }
}

pa::Routine Unit::Attack() {
    while (true) {
        // The wait comes first, so the first blow lands one AttackTime after detection; the enemy
        // is looked up afterwards because it may have died meanwhile.
        co_await pa::Seconds(m_unitData ? m_unitData->AttackTime : 0.0f);
        Unit* enemy = Enemy();
        if (!enemy) {
            ResetAttack();
            co_return;
        }
        if (m_animator) m_animator->SetTrigger("Peck");
        enemy->DecreaseHealth(*this);
    }
}

void Unit::DecreaseHealth(Unit& attacker) {
    // With 30 health and a Power of 20, the first blow leaves 10 and the second gives -10, which
    // is stored as 0 and kills.
    m_health -= attacker.m_unitData ? attacker.m_unitData->Power : 0;
    if (m_health > 0) return;
    m_health = 0;
    attacker.m_enemy = nullptr;
    attacker.ResetAttack();
    if (m_hitFx) world().Instantiate(m_hitFx, transform().position(), kNoRotation);
    world().Destroy(object(), kRemoveDelay);
}

void Unit::ResetAttack() {
    if (!AttackCoroutine) return;
    StopRoutine(AttackCoroutine);
    AttackCoroutine = {};
    if (!m_animator) return;
    m_animator->ResetTrigger("Walk");
    m_animator->SetTrigger("Idle A");
    m_animator->ResetTrigger("Peck");
}

void Unit::AttackToEnemy() {
    if (Unit* enemy = Enemy())
        transform().LookAt(enemy->transform().position());
    else
        ResetAttack();
}

void Unit::ChangeEnemy(Unit* enemy) {
    m_enemy = enemy;
    ResetAttack();
}
