/*
 * Carries an enemy from walking through hits to a falling ragdoll. A ball contact sets
 * m_isBallCollide and raises OnBallCollide; the handler decides the damage and answers with Throw,
 * which either schedules ActiveCollision to re-arm or starts the death and schedules TriggerIt.
 * The events belong to the class, so a listener needs no link to single enemies.
 */
#include "games/shooter/Enemy.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/visual/Animator.h"
#include "engine/visual/Material.h"
#include "engine/visual/SkinnedMeshRenderer.h"
#include "engine/visual/TextLabel.h"

#include <string>

namespace Gustorb {

namespace {
const pa::Vec3 kUp{0.0f, 1.0f, 0.0f};
const pa::Quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
} // namespace

void Enemy::Describe(pa::TypeBuilder<Enemy>& t) {
    t.Group("Enemy")
        .Field("m_anim", &Enemy::m_anim)
        .Field("m_mainRigid", &Enemy::m_mainRigid)
        .Required()
        .Field("m_mesh", &Enemy::m_mesh)
        .Field("m_deadMat", &Enemy::m_deadMat)
        .Field("m_speed", &Enemy::m_speed)
        .Range(0.0f, 100.0f)
        .Field("m_throwSpeed", &Enemy::m_throwSpeed)
        .Range(0.0f, 1000.0f)
        .Field("m_health", &Enemy::m_health)
        .Range(1.0f, 100000.0f)
        .Field("m_healthText", &Enemy::m_healthText)
        .Field("m_isBallCollide", &Enemy::m_isBallCollide);
    t.Group("Effects").Field("m_hitFX", &Enemy::m_hitFX).Field("m_deathFX", &Enemy::m_deathFX);
    // Invoke and CancelInvoke use these same strings, so a rename has to change both places.
    t.Method("TriggerIt", &Enemy::TriggerIt);
    t.Method("ActiveCollision", &Enemy::ActiveCollision);
}

void Enemy::Awake() {
    ShowHealth();
}

void Enemy::ShowHealth() {
    if (m_healthText) m_healthText->SetText(std::to_string(m_health));
}

void Enemy::Update() {
    transform().Translate(transform().forward() * m_speed * world().time().deltaTime);
}

void Enemy::OnCollisionEnter(const pa::Contact& contact) {
    if (m_isBallCollide || !contact.otherObject || contact.otherLayer != kBallLayer) return;
    // Further contacts are ignored while the flag is up. A killing hit schedules no re-arm, so the
    // dead body takes no more hits.
    m_isBallCollide = true;
    OnBallCollide.Raise(world(), this, contact.otherObject);
}

void Enemy::OnTriggerEnter(const pa::Contact& contact) {
    // The health test keeps a dead body that tumbles into the finish volume from losing the game.
    if (m_health > 0 && contact.otherLayer == kFinishLayer) OnEnemyEnterFinish.Raise(world());
}

void Enemy::Throw(int ballDamage) {
    m_health -= ballDamage;
    ShowHealth();
    if (m_hitFX) world().Instantiate(m_hitFX, transform().position(), kNoRotation);
    // With health 5, a damage of 3 leaves 2 and re-arms, while 5 leaves 0 and goes on to the death
    // below. A damage of 0 still starts the re-arm time.
    if (m_health > 0) {
        CancelInvoke("ActiveCollision");
        Invoke("ActiveCollision", kRearmSeconds);
        return;
    }

    if (m_anim) m_anim->SetEnabled(false);
    if (m_mainRigid) m_mainRigid->SetKinematic(false);
    if (m_healthText) world().Destroy(m_healthText->object());
    // The parts ride on the main body while alive; now each is a body of its own, held to the
    // main body by its joint, and every one of them is thrown.
    for (pa::Rigidbody* body : GetComponentsInChildren<pa::Rigidbody>(true)) {
        // The body has to be awake and non-kinematic before the impulse, or the impulse would not
        // move it.
        body->SetEnabled(true);
        body->SetKinematic(false);
        body->AddForce(kUp * m_throwSpeed, pa::ForceMode::Impulse);
    }
    if (m_mesh) m_mesh->SetMaterial(m_deadMat);
    if (m_deathFX) world().Instantiate(m_deathFX, transform().position(), kNoRotation);
    CancelInvoke("TriggerIt");
    Invoke("TriggerIt", kFallSeconds);
    OnEnemyDead.Raise(world());
}

void Enemy::TriggerIt() {
    for (pa::Collider* shape : GetComponentsInChildren<pa::Collider>(true))
        shape->SetTrigger(true);
}

void Enemy::ActiveCollision() {
    m_isBallCollide = false;
}

} // namespace Gustorb
