#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "games/shooter/Enemy.h"
#include "games/shooter/Player.h"
#include "games/shooter/UIController.h"

#include <vector>

namespace pa {
class Random;
}

namespace Gustorb {

/// The manager of a shooter level: pushes the flying balls down the lane, turns touch into
/// sliding, puffing and shooting, spawns the enemies with two timed sequences, resolves ball
/// hits, and ends the game (won when every enemy spawned so far is dead, lost when a living one
/// reaches the finish line). The first outcome of a game stands.
class GM : public pa::Component {
public:
    /// Speed of a flying ball along world +z, units per second.
    static constexpr float kBallSpeed = 10.0f;
    /// Scale a ball loses per point of the enemy's health it hits.
    static constexpr float kShrinkPerHealth = 0.1f;
    /// A ball smaller than this (local x scale) is used up.
    static constexpr float kSmallestBall = 0.2f;
    /// The spawn cap is drawn from [kMinEnemies, kMaxEnemies).
    static constexpr int kMinEnemies = 20;
    static constexpr int kMaxEnemies = 200;
    /// Scores reported to the analytics sink.
    static constexpr float kWinScore = 100.0f;
    static constexpr float kLoseScore = 20.0f;
    /// Seconds between the outcome and the result panel.
    static constexpr int kResultDelay = 1;
    /// Layer of the lane's ground, which balls glide over.
    static constexpr int kGroundLayer = 0;
    /// Velocity a ball's killing hit adds to every part of the body: up and on down the lane,
    /// whatever the part weighs, so the limp body flies off as one.
    static constexpr float kKnockUp = 2.5f;
    static constexpr float kKnockBack = 3.0f;

    /// Describes the fields for scene files.
    static void Describe(pa::TypeBuilder<GM>& t);

    /// Sets which layers meet: balls pass each other and the ground, enemy parts pass each
    /// other, the finish line only notices enemies.
    void Awake() override;
    /// Subscribes the six handlers.
    void OnEnable() override;
    /// Unsubscribes the six handlers.
    void OnDisable() override;
    /// Draws the spawn cap and reports the game's start.
    void Start() override;
    /// Pushes the balls, then reads the touch.
    void Update() override;

    /// Start button: both spawners run and the player takes control.
    void M_ui_OnGameStartBtnClick();
    /// Lists a released ball.
    void M_player_OnBallShoot(pa::SceneObject* ball);
    /// Unlists and destroys a ball.
    void Destroyer_OnBallDestroy(pa::SceneObject* ball);
    /// Trades the ball's power against the enemy's health.
    void Enemy_OnBallCollide(Enemy* enemy, pa::SceneObject* ball);
    /// Counts a death; the game is won when every spawned enemy is dead.
    void Enemy_OnEnemyDead();
    /// A living enemy reached the finish line: the game is lost.
    void Enemy_OnEnemyEnterFinish();
    /// Touch 0 slides the player, puffs while held and shoots on release.
    void MoveWithTouch();
    /// Lets each flying ball pass through fallen bodies in its way (it touches them again once
    /// they are behind it, or when a living enemy is there too), so it never shoves them along.
    void PassOverTheFallen();

    /// Spawns enemies of every template, waiting 1, 2 or 3 s between spawns.
    pa::Routine EnemyGenerator();
    /// Spawns common enemies, waiting 0.5 to 1 s between spawns.
    pa::Routine EnemySimpleGenerator();

    /// The template index of one draw: shares 50, 20, 20, 5 and 5 percent.
    static int DrawEnemyIndex(pa::Random& random);

    /// The balls in flight.
    const std::vector<pa::Ref<pa::SceneObject>>& balls() const { return m_balls; }
    /// Every enemy spawned in this level, dead or alive (destroyed ones read as none).
    const std::vector<pa::Ref<Enemy>>& enemies() const { return m_enemies; }
    /// The spawn points.
    const std::vector<pa::Ref<pa::SceneObject>>& enemyGeneratePos() const {
        return m_enemyGeneratePos;
    }
    /// The enemy templates; entry 0 is the common one.
    const std::vector<pa::TemplateRef>& enemyPrefabs() const { return m_enemyPrefabs; }
    /// The player.
    Player* player() const { return m_player.get(); }
    /// The HUD.
    UIController* ui() const { return m_ui.get(); }
    /// Whether a ball has been shot and is in flight (listed in the balls).
    bool IsFlying(const pa::SceneObject* ball) const;
    /// Whether the game has been won or lost.
    bool isGameOver() const { return m_isGameOver; }

    /// Spawn cap shared by both spawners.
    int enemiesCount = 1;
    /// Enemies killed so far.
    int deadEnemiesCount = 0;

private:
    void SpawnEnemy(int templateIndex);
    bool CapReached() const;
    void StopSpawning();
    void ForgetBall(pa::SceneObject* ball);
    void Spend(pa::SceneObject& ball);

    pa::Ref<Player> m_player;
    pa::Ref<UIController> m_ui;
    std::vector<pa::TemplateRef> m_enemyPrefabs;
    std::vector<pa::Ref<pa::SceneObject>> m_enemyGeneratePos;
    std::vector<pa::Ref<Enemy>> m_enemies;
    std::vector<pa::Ref<pa::SceneObject>> m_balls;
    pa::RoutineHandle m_enemyCoroutine;
    pa::RoutineHandle m_simpleEnemyCoroutine;
    pa::Vec3 startTouchPos{0.0f};
    bool m_isGameOver = false;
};

} // namespace Gustorb
