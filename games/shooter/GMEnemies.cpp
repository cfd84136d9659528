// The manager's enemies: the two spawning sequences and the hit resolution.
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/visual/TextLabel.h"
#include "games/shooter/Enemy.h"
#include "games/shooter/GM.h"
#include "games/shooter/Player.h"

#include <algorithm>
#include <string>

namespace Gustorb {

namespace {
// Waits of the mixed spawner: 1, 2 or 3 whole seconds.
constexpr int kMixedWaitMin = 1;
constexpr int kMixedWaitMax = 3;
// Waits of the common spawner, in seconds, both ends included.
constexpr float kSimpleWaitMin = 0.5f;
constexpr float kSimpleWaitMax = 1.0f;
constexpr int kCommonEnemy = 0;
// Facing -z, towards the player.
const pa::Vec3 kFacePlayer{0.0f, 180.0f, 0.0f};
const pa::Quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
const pa::Vec3 kForward{0.0f, 0.0f, 1.0f};
const pa::Vec3 kKnock{0.0f, GM::kKnockUp, GM::kKnockBack};
} // namespace

int GM::DrawEnemyIndex(pa::Random& random) {
    const int r = random.Range(1, 11);
    if (r <= 5) return 0;
    if (r <= 7) return 1;
    if (r <= 9) return 2;
    return random.Range(3, 5);
}

bool GM::CapReached() const {
    return static_cast<int>(m_enemies.size()) >= enemiesCount;
}

void GM::SpawnEnemy(int templateIndex) {
    if (m_enemyGeneratePos.empty() || templateIndex >= static_cast<int>(m_enemyPrefabs.size()))
        return;
    const int spot = world().random().Range(0, static_cast<int>(m_enemyGeneratePos.size()));
    const pa::Ref<pa::SceneObject>& point = m_enemyGeneratePos[static_cast<std::size_t>(spot)];
    const pa::TemplateRef& prefab = m_enemyPrefabs[static_cast<std::size_t>(templateIndex)];
    if (!point || !prefab) return;
    pa::SceneObject& clone =
        world().Instantiate(prefab, point->transform().position(), kNoRotation);
    clone.transform().SetLocalEulerAngles(kFacePlayer);
    if (Enemy* enemy = clone.GetComponent<Enemy>()) m_enemies.emplace_back(enemy);
}

pa::Routine GM::EnemyGenerator() {
    while (true) {
        co_await pa::Seconds(
            static_cast<float>(world().random().Range(kMixedWaitMin, kMixedWaitMax + 1)));
        if (CapReached()) co_return;
        SpawnEnemy(DrawEnemyIndex(world().random()));
    }
}

pa::Routine GM::EnemySimpleGenerator() {
    while (true) {
        co_await pa::Seconds(world().random().Range(kSimpleWaitMin, kSimpleWaitMax));
        if (CapReached()) co_return;
        SpawnEnemy(kCommonEnemy);
    }
}

void GM::Enemy_OnBallCollide(Enemy* enemy, pa::SceneObject* ball) {
    if (!enemy || !ball) return;
    // Only a shot ball hits. Anything else on the balls' layer (a ball still in the hand) leaves
    // the enemy as it was, ready for the next ball.
    if (!IsFlying(ball)) {
        if (enemy->Health() > 0) enemy->ActiveCollision();
        return;
    }
    const int h = enemy->Health();
    // A ball used up earlier in this physics step (it touched two enemies at once) hits with
    // no power: the second enemy re-arms and the ball is not destroyed twice.
    if (ball->destroyPending()) {
        enemy->Throw(0);
        return;
    }
    pa::Transform& shape = ball->transform();
    shape.SetLocalScale(shape.localScale() -
                        pa::Vec3(1.0f) * kShrinkPerHealth * static_cast<float>(h));
    pa::TextLabel* label = Player::PowerLabel(*ball);
    int p = 0;
    if (const auto power = label ? Player::ParsePower(label->text()) : std::nullopt) {
        p = *power;
    } else {
        world().log().Warn("Gustorb.GM: ball \"" + ball->name() +
                           "\" shows no whole number on its label (" +
                           (label ? "\"" + label->text() + "\"" : std::string("no label")) +
                           "); it hits with power 0");
    }
    enemy->Throw(std::min(h, p));
    if (enemy->Health() <= 0) {
        // The ball's knock: the body flies up and on, away from the player, as one.
        for (pa::Rigidbody* part : enemy->GetComponentsInChildren<pa::Rigidbody>(true))
            part->AddForce(kKnock, pa::ForceMode::VelocityChange);
    }
    if (p - h > 0 && label) label->SetText(std::to_string(p - h));
    if (p - h <= 0 || shape.localScale().x < kSmallestBall) Spend(*ball);
}

void GM::Spend(pa::SceneObject& ball) {
    // Spent where it hit: it pushes nothing on in the steps before it is gone.
    if (auto* body = ball.GetComponent<pa::Rigidbody>()) body->SetVelocity(pa::Vec3(0.0f));
    Player::SetBallTouches(ball, false);
    Destroyer_OnBallDestroy(&ball);
}

void GM::PassOverTheFallen() {
    auto& physics = world().Service<pa::Physics>();
    const pa::Time& time = world().time();
    // Where a ball gets to before the next frame's push: this frame's steps and one more.
    const float reach = kBallSpeed * (time.deltaTime + time.fixedDeltaTime);
    for (const pa::Ref<pa::SceneObject>& ball : m_balls) {
        if (!ball || ball->destroyPending()) continue;
        const auto* sphere = ball->GetComponent<pa::SphereCollider>();
        if (!sphere) continue;
        const pa::Vec3 scale = ball->transform().lossyScale();
        const float radius = sphere->radius() * std::max({scale.x, scale.y, scale.z});
        bool fallen = false, living = false;
        for (const pa::RaycastHit& hit :
             physics.SphereCastAll(ball->transform().position(), radius, kForward, reach,
                                   pa::LayerMask{1} << Enemy::kBodyLayer, false)) {
            const Enemy* enemy = hit.object ? hit.object->GetComponentInParent<Enemy>() : nullptr;
            if (!enemy) continue;
            (enemy->Health() > 0 ? living : fallen) = true;
        }
        Player::SetBallTouches(*ball, living || !fallen);
    }
}

} // namespace Gustorb
