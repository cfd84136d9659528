#include "games/dotbattle/Player.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/visual/Animator.h"
#include "engine/visual/Material.h"
#include "engine/visual/Outline.h"
#include "engine/visual/ParticleEffect.h"
#include "engine/visual/SkinnedMeshRenderer.h"
#include "games/common/Progress.h"
#include "games/dotbattle/BarFill.h"
#include "games/dotbattle/Board.h"

#include <algorithm>

namespace Mathc3 {

const pa::ClassEvent<Player*> Player::OnPlayerPushing;
const pa::ClassEvent<> Player::OnBossKilled;

namespace {
constexpr int kHealthBarFillChild = 1;
const pa::Quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
// Straight ahead: +z for the player's side, -z for the computer's.
const pa::Vec3 kPlayerAhead{0.0f, 0.0f, 0.0f};
const pa::Vec3 kComputerAhead{0.0f, 180.0f, 0.0f};
} // namespace

void Player::Describe(pa::TypeBuilder<Player>& t) {
    t.Group("Fighter")
        .Field("m_type", &Player::m_type)
        .Field("m_isPlayer", &Player::IsPlayer, &Player::SetIsPlayer)
        .Field("m_health", &Player::m_health)
        .Range(0.0f, 100000.0f)
        .Field("m_speed", &Player::m_speed)
        .Range(0.0f, 100.0f)
        .Field("m_range", &Player::m_range)
        .Range(0.0f, 100.0f)
        .Field("m_attackRange", &Player::m_attackRange)
        .Range(0.0f, 100.0f)
        .Field("m_attackDamage", &Player::m_attackDamage)
        .Range(0.0f, 100000.0f)
        .Field("AttackersCount", &Player::AttackersCount)
        .Range(0.0f, 100.0f)
        .Field("IsPushActive", &Player::IsPushActive);
    t.Group("Look")
        .Field("m_mesh", &Player::m_mesh)
        .Field("m_outline", &Player::m_outline)
        .Field("m_materials", &Player::m_materials)
        .Field("m_heads", &Player::m_heads)
        .Field("m_dieFX", &Player::m_dieFX)
        .Field("m_uiPrefab", &Player::m_uiPrefab)
        .Field("m_uiOffset", &Player::m_uiOffset);
    t.Method("Damage", &Player::Damage);
}

pa::Color Player::MaterialColor(Dot::TYPE type) const {
    const auto i = static_cast<std::size_t>(type);
    if (i < m_materials.size() && m_materials[i]) return m_materials[i]->color();
    return pa::Color(1.0f);
}

void Player::Start() {
    m_anim = GetComponent<pa::Animator>();
    if (m_type == TYPE::Boss) {
        m_health = world().random().Range(kBossMinHealth, kBossMaxHealth + 1);
        m_isActive = false;
    }
    const int level = Progress(world()).Level();
    if (level % kBossLevelEvery == 0) m_range = kBossLevelRange;
    m_totalHealth = m_health;

    if (m_uiPrefab) {
        pa::SceneObject& bar = world().Instantiate(m_uiPrefab, transform().position(), kNoRotation);
        bar.transform().SetLocalEulerAngles(pa::Vec3(kHealthBarTilt, 0.0f, 0.0f));
        m_ui = bar.ref();
        if (pa::SceneObject* fill = bar.child(kHealthBarFillChild))
            m_healthBar = fill->GetComponent<BarFill>();
        if (m_healthBar)
            m_healthBar->SetColor(MaterialColor(m_isPlayer ? Dot::TYPE::Blue : Dot::TYPE::Red));
        bar.SetActive(m_type == TYPE::Boss);
        if (m_type == TYPE::Boss) ShowHealthBar();
    }
}

void Player::SetMesh(Dot::TYPE type) {
    m_dotColorType = type;
    const auto i = static_cast<std::size_t>(type);
    if (m_mesh && i < m_materials.size()) m_mesh->SetMaterial(m_materials[i]);
}

void Player::SetOutLine(Dot::TYPE type) {
    if (m_outline) m_outline->SetOutlineColor(MaterialColor(type));
}

void Player::SetHead(Dot::TYPE type) {
    for (const pa::Ref<pa::SceneObject>& head : m_heads) {
        if (head) head->SetActive(false);
    }
    const auto i = static_cast<std::size_t>(type);
    if (i < m_heads.size() && m_heads[i]) m_heads[i]->SetActive(true);
}

void Player::MoveForward(bool status) {
    m_isActive = status;
    if (m_anim) m_anim->SetBool("Run", status);
}

void Player::SetISActive(bool active) {
    m_isActive = active;
}

void Player::CancelAttacking(Player* player) {
    std::erase_if(Attackers, [player](const pa::Ref<Player>& a) { return a.get() == player; });
    m_currentEnemy = nullptr;
    m_isAttacking = false;
}

bool Player::Alive(const pa::Ref<Player>& fighter) {
    // A fighter killed earlier in this frame is already gone for everyone else.
    return fighter && !fighter->object().destroyPending();
}

void Player::Update() {
    if (!m_isActive) return;
    ShowHealthBar();
    if (IsPushActive) {
        FaceAhead();
        m_canMove = true;
        PushDetection();
    } else {
        EnemyDetection();
    }
    if (m_canMove)
        transform().Translate(transform().forward() * world().time().deltaTime * m_speed);
    if (m_anim) m_anim->SetBool("Run", m_canMove);
}

void Player::ShowHealthBar() {
    if (!m_ui) return;
    m_ui->transform().SetPosition(transform().position() + m_uiOffset);
    if (!m_healthBar || m_totalHealth == 0) return;
    // Reshaped only when the fraction changes: the bar of a crowd's every fighter, every frame,
    // would otherwise move its fill as often.
    const float fill =
        std::clamp(static_cast<float>(m_health) / static_cast<float>(m_totalHealth), 0.0f, 1.0f);
    if (fill != m_healthBar->fillAmount()) m_healthBar->SetFillAmount(fill);
}

void Player::FaceAhead() {
    transform().SetEulerAngles(m_isPlayer ? kPlayerAhead : kComputerAhead);
}

const Player* Player::FighterOn(const pa::SceneObject& o) {
    // Compared by class first: a crowd's search asks about every fighter near it, and a cast per
    // component costs more than the rest of the question.
    static const pa::TypeInfo& type = pa::TypeRegistry::Global().Of<Player>();
    for (const auto& c : o.components()) {
        if (c->type() == &type) return static_cast<const Player*>(c.get());
    }
    return o.GetComponent<Player>();
}

bool Player::CanTake(const Player& other) const {
    if (&other == this || other.m_isPlayer == m_isPlayer) return false;
    if (!other.m_isActive || other.object().destroyPending()) return false;
    // An attacker killed by someone else, or gone into a board, no longer holds a place: kept, six
    // of them would leave the boss out of everyone's reach for the rest of the match.
    const auto holding = std::count_if(other.Attackers.begin(), other.Attackers.end(), Alive);
    return holding < other.AttackersCount;
}

void Player::EnemyDetection() {
    if (!Alive(m_currentEnemy)) {
        m_currentEnemy = nullptr;
        m_canMove = true;
        m_isAttacking = false;
    } else if (glm::distance(transform().position(), m_currentEnemy->transform().position()) <=
               m_attackRange) {
        m_canMove = false;
        m_isAttacking = true;
    }

    // Only a fighter without a target takes a hit: one with a target needs no sweep. The sweep
    // takes the first of its hits, nearest first, that CanTake accepts.
    if (!m_currentEnemy) {
        pa::RaycastHit hit;
        const pa::Physics::ColliderTest canTake = [this](pa::Collider&, pa::SceneObject& o) {
            const Player* other = FighterOn(o);
            return other && CanTake(*other);
        };
        if (world().Service<pa::Physics>().SphereCastFirst(transform().position(), m_range,
                                                           transform().up(), canTake, hit, m_range,
                                                           kLayerMask)) {
            Player& other = *hit.object->GetComponent<Player>();
            std::erase_if(other.Attackers, [](const pa::Ref<Player>& a) { return !Alive(a); });
            m_currentEnemy = &other;
            other.Attackers.emplace_back(this);
        }
    }

    if (m_currentEnemy)
        transform().LookAt(m_currentEnemy->transform().position());
    else
        FaceAhead();
    if (m_anim) m_anim->SetBool("Attack", m_isAttacking);
}

void Player::PushDetection() {
    pa::RaycastHit hit;
    if (!world().Service<pa::Physics>().Raycast(transform().position(), transform().forward(), hit,
                                                kPushReach, kPushLayerMask) ||
        !hit.object)
        return;
    m_canMove =
        glm::distance(transform().position(), hit.object->transform().position()) > kPushReach;
    if (m_isPushing) return;
    m_isPushing = true;
    if (m_anim) m_anim->SetBool("Push", true);
    OnPlayerPushing.Raise(world(), this);
}

void Player::Damage() {
    // A fighter killed earlier in this frame no longer hits back.
    if (!Alive(m_currentEnemy) || object().destroyPending()) return;
    Player& target = *m_currentEnemy;
    target.m_health -= m_attackDamage;
    if (target.m_health > 0) return;

    if (target.m_type == TYPE::Boss) OnBossKilled.Raise(world());
    if (m_dieFX) {
        pa::SceneObject& fx =
            world().Instantiate(m_dieFX, target.transform().position(), kNoRotation);
        const pa::Color killer = MaterialColor(m_dotColorType);
        if (auto* effect = fx.GetComponent<pa::ParticleEffect>()) effect->SetStartColor(killer);
        if (pa::SceneObject* inner = fx.child(0)) {
            if (auto* effect = inner->GetComponent<pa::ParticleEffect>())
                effect->SetStartColor(killer);
        }
    }
    std::erase_if(Attackers, [&](const pa::Ref<Player>& a) { return a.get() == &target; });
    target.Remove();
    m_currentEnemy = nullptr;
    m_isAttacking = false;
}

void Player::Remove() {
    if (m_ui) world().Destroy(*m_ui);
    world().Destroy(object());
}

void Player::OnTriggerEnter(const pa::Contact& contact) {
    if (!m_isActive || !contact.otherObject || object().destroyPending()) return;
    if (Board* board = contact.otherObject->GetComponent<Board>()) {
        // A fighter is made inside its own board's area and only ever leaves it; the physics
        // reports a new contact when a collider leaves a trigger that held it whole, which is not
        // an entry.
        if (board->isAI() == m_isPlayer) {
            board->Damage(*this);
            Remove();
        }
        return;
    }
    if (contact.otherLayer == kRemovalLayer) LeaveThroughZone();
}

void Player::OnTriggerStay(const pa::Contact& contact) {
    // A zone takes every fighter in it. One made in it while inactive (a chain cleared under the
    // push log) ignored its entry; it would be carried out through the log, or released inside
    // it where the push ray cannot see the log, and walk on to the other board untouched.
    if (!contact.otherObject || object().destroyPending()) return;
    if (contact.otherLayer == kRemovalLayer && !contact.otherObject->GetComponent<Board>())
        LeaveThroughZone();
}

void Player::LeaveThroughZone() {
    Remove();
    if (Alive(m_currentEnemy)) m_currentEnemy->CancelAttacking(this);
}

} // namespace Mathc3
