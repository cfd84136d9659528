/*
 * Runs a shooter game from the start button to its first outcome. Other objects raise events that
 * are handled here, and what they report ends up in two shared lists, the balls in flight and the
 * enemies spawned. Each frame drops vanished balls, pushes the rest, settles which of them may
 * touch bodies, and only then reads the touch. The start button sets two spawning routines going;
 * a win or a loss stops both, switches the player off and asks the HUD for the result panel.
 * Handlers work only between enabling and disabling, and one flag keeps a second outcome from
 * counting.
 */
#include "games/shooter/GM.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/PreferenceStore.h"
#include "games/shooter/Destroyer.h"
#include "games/shooter/Enemy.h"
#include "games/shooter/Player.h"
#include "games/shooter/UIController.h"

#include <algorithm>
#include <optional>

namespace Gustorb {

namespace {
// DrawEnemyIndex returns 0 to 4, so five entries give every draw a template; SpawnEnemy skips an
// index past the end of the list.
constexpr std::size_t kTemplateCount = 5;
const pa::Vec3 kBallVelocity{0.0f, 0.0f, GM::kBallSpeed};

// Each test guards the next: the reference, then the template's root, then the component. An empty
// list passes here, which is why the count is checked separately.
bool EveryTemplateIsAnEnemy(const GM& gm) {
    return std::all_of(gm.enemyPrefabs().begin(), gm.enemyPrefabs().end(),
                       [](const pa::TemplateRef& t) {
                           return t && t.asset->root() && t.asset->root()->GetComponent<Enemy>();
                       });
}
} // namespace

void GM::Describe(pa::TypeBuilder<GM>& t) {
    t.Group("Level Design")
        .Field("m_player", &GM::m_player)
        .Required()
        .Field("m_ui", &GM::m_ui)
        .Required()
        .Field("m_enemyPrefabs", &GM::m_enemyPrefabs)
        .Required()
        .Check([](const GM& gm) { return gm.m_enemyPrefabs.size() >= kTemplateCount; },
               "needs at least five enemy templates (entry 0 is the common one)")
        .Check(&EveryTemplateIsAnEnemy, "every entry must be a template with a Gustorb.Enemy")
        .Field("m_enemyGeneratePos", &GM::m_enemyGeneratePos)
        .Required()
        .Check(
            [](const GM& gm) {
                return std::all_of(gm.m_enemyGeneratePos.begin(), gm.m_enemyGeneratePos.end(),
                                   [](const pa::Ref<pa::SceneObject>& p) { return bool(p); });
            },
            "every spawn point must name an object");
}

void GM::Awake() {
    auto& physics = world().Service<pa::Physics>();
    physics.SetLayerCollision(Enemy::kBallLayer, Enemy::kBallLayer, false);
    physics.SetLayerCollision(Enemy::kBallLayer, kGroundLayer, false);
    physics.SetLayerCollision(Enemy::kBodyLayer, Enemy::kBodyLayer, false);
    physics.SetLayerTriggerContacts(Enemy::kFinishLayer, Enemy::kBallLayer, false);
    // Living enemies walk as kinematic bodies over the static lane: nothing pushes either side,
    // and the rules read only the hits of balls (simulated once shot) and the trigger volumes.
    physics.SetKinematicContacts(false);
}

// Every subscription here needs its twin in OnDisable. The player and the HUD are reached through
// references that may be empty, hence their guards.
void GM::OnEnable() {
    Enemy::OnBallCollide.Subscribe(this, &GM::Enemy_OnBallCollide);
    Enemy::OnEnemyEnterFinish.Subscribe(this, &GM::Enemy_OnEnemyEnterFinish);
    Enemy::OnEnemyDead.Subscribe(this, &GM::Enemy_OnEnemyDead);
    Destroyer::OnBallDestroy.Subscribe(this, &GM::Destroyer_OnBallDestroy);
    if (m_player) m_player->OnBallShoot.Subscribe(this, &GM::M_player_OnBallShoot);
    if (m_ui) m_ui->OnGameStartBtnClick.Subscribe(this, &GM::M_ui_OnGameStartBtnClick);
}

void GM::OnDisable() {
    Enemy::OnBallCollide.Unsubscribe(this, &GM::Enemy_OnBallCollide);
    Enemy::OnEnemyEnterFinish.Unsubscribe(this, &GM::Enemy_OnEnemyEnterFinish);
    Enemy::OnEnemyDead.Unsubscribe(this, &GM::Enemy_OnEnemyDead);
    Destroyer::OnBallDestroy.Unsubscribe(this, &GM::Destroyer_OnBallDestroy);
    if (m_player) m_player->OnBallShoot.Unsubscribe(this, &GM::M_player_OnBallShoot);
    if (m_ui) m_ui->OnGameStartBtnClick.Unsubscribe(this, &GM::M_ui_OnGameStartBtnClick);
}

void GM::Start() {
    // The upper bound is excluded, so the cap is 20 to 199. It is drawn before the early return
    // below, so it is set even when another scene is pending.
    enemiesCount = world().random().Range(kMinEnemies, kMaxEnemies);
    // The boot scene's level is replaced by the sequencer's choice before its first frame: that
    // game is never played, so only the scene that stays reports a start.
    if (world().Service<pa::SceneManager>().loadPending()) return;
    world().Service<pa::AnalyticsService>().analytics().GameStarted(std::nullopt);
}

void GM::Update() {
    // Balls destroyed since the last frame read as empty; removing them first lets the loop below
    // use each one without a test.
    std::erase_if(m_balls, [](const pa::Ref<pa::SceneObject>& b) { return !b; });
    for (const pa::Ref<pa::SceneObject>& ball : m_balls) {
        // The velocity is overwritten, not added to, so whatever a collision did to a ball's
        // course lasts only until the next frame.
        if (auto* body = ball->GetComponent<pa::Rigidbody>()) body->SetVelocity(kBallVelocity);
    }
    PassOverTheFallen();
    MoveWithTouch();
}

void GM::MoveWithTouch() {
    const auto& input = world().Service<pa::Input>();
    if (input.touchCount() < 1 || !m_player) return;
    const pa::Touch& touch = input.GetTouch(0);
    switch (touch.phase) {
    case pa::TouchPhase::Began:
        startTouchPos = pa::Vec3(touch.position.x, touch.position.y, 0.0f);
        break;
    case pa::TouchPhase::Moved:
    case pa::TouchPhase::Stationary: {
        // This is the movement since the last reading, not since the touch began: from x 300 to
        // 312 gives 12, and 312 becomes the new start. Without that reset the same distance would
        // be applied again each frame.
        const float dx = touch.position.x - startTouchPos.x;
        if (dx != 0.0f) m_player->SetPosition(pa::Vec3(dx, 0.0f, 0.0f));
        startTouchPos = pa::Vec3(touch.position.x, touch.position.y, 0.0f);
        // Reached with a still finger too; a dx of zero skips only the move.
        m_player->Puffing();
        break;
    }
    case pa::TouchPhase::Ended:
    case pa::TouchPhase::Canceled:
        // A touch the system takes away lets go of the ball as a lifted finger does; kept, the
        // ball would stay in the hand and grow on with the next touch.
        m_player->Shoot();
        break;
    }
}

void GM::M_ui_OnGameStartBtnClick() {
    m_enemyCoroutine = StartRoutine(EnemyGenerator());
    m_simpleEnemyCoroutine = StartRoutine(EnemySimpleGenerator());
    if (m_player) m_player->SetActive(true);
}

void GM::M_player_OnBallShoot(pa::SceneObject* ball) {
    // A ball is listed once however often it is reported. Being listed is also what makes its hits
    // count in Enemy_OnBallCollide.
    if (!IsFlying(ball)) m_balls.emplace_back(ball);
}

bool GM::IsFlying(const pa::SceneObject* ball) const {
    return std::any_of(m_balls.begin(), m_balls.end(),
                       [ball](const pa::Ref<pa::SceneObject>& b) { return b.get() == ball; });
}

void GM::ForgetBall(pa::SceneObject* ball) {
    std::erase_if(m_balls, [ball](const pa::Ref<pa::SceneObject>& b) { return b.get() == ball; });
}

void GM::Destroyer_OnBallDestroy(pa::SceneObject* ball) {
    if (!ball) return;
    ForgetBall(ball);
    // A ball can be reported twice before it is gone, by Spend and by the destroyer's volume; the
    // second report changes nothing.
    if (!ball->destroyPending()) world().Destroy(*ball);
}

void GM::StopSpawning() {
    // Both handles are empty until the start button has been pressed.
    if (m_enemyCoroutine) StopRoutine(m_enemyCoroutine);
    if (m_simpleEnemyCoroutine) StopRoutine(m_simpleEnemyCoroutine);
}

void GM::Enemy_OnEnemyDead() {
    ++deadEnemiesCount;
    // The list keeps entries for destroyed enemies, so its size is the number spawned so far. With
    // three spawned, the third death wins, even if the cap is 150.
    if (m_isGameOver || deadEnemiesCount != static_cast<int>(m_enemies.size())) return;
    m_isGameOver = true;
    StopSpawning();
    if (m_player) m_player->SetActive(false);
    if (m_ui) m_ui->ShowResult(true, kResultDelay);
    world().Service<pa::AnalyticsService>().analytics().GameFinished(true, kWinScore);
}

void GM::Enemy_OnEnemyEnterFinish() {
    // Several enemies can cross in one frame, and a win can come in the same frame: the first
    // outcome stands, so the reward is paid and a panel shown once.
    if (m_isGameOver) return;
    m_isGameOver = true;
    StopSpawning();
    if (m_player) m_player->SetActive(false);
    // Takes fallen bodies as well as living enemies; entries already emptied are skipped.
    for (const pa::Ref<Enemy>& enemy : m_enemies) {
        if (enemy) world().Destroy(enemy->object());
    }
    if (m_ui) m_ui->ShowResult(false, kResultDelay);
    world().Service<pa::AnalyticsService>().analytics().GameFinished(false, kLoseScore);
}

} // namespace Gustorb
