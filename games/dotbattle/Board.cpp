// The board's life: its fields, start, subscriptions and the flow of the match.
#include "games/dotbattle/Board.h"

#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/visual/LineRenderer.h"
#include "games/common/Hud.h"
#include "games/common/Progress.h"
#include "games/dotbattle/DifficultyTable.h"
#include "games/dotbattle/Dot.h"
#include "games/dotbattle/DotHolder.h"
#include "games/dotbattle/Player.h"
#include "games/dotbattle/UI.h"

#include <string>

namespace Mathc3 {

// These belong to the class, not to one board: when a board raises SendBoardDestroyed, the other
// board in the world hears it too and ends its own side of the match.
const pa::ClassEvent<> Board::OnCancelDrawing;
const pa::ClassEvent<> Board::SendBoardDestroyed;
const pa::ClassEvent<> Board::OnChainDrawn;

namespace {
// Field of view by screen aspect ratio (width / height). Upright, the width limits the view: the
// wider the screen, the closer the boards. On its side the height limits it as on a 9:16 screen,
// which leaves room above and below the walls for the HUD's corner panels.
constexpr float kLandscapeAspect = 1.0f;
constexpr float kWideAspect = 0.6f;
constexpr float kNarrowAspect = 0.5f;
constexpr float kLandscapeFieldOfView = 60.0f;
constexpr float kWideFieldOfView = 53.0f;
constexpr float kMiddleFieldOfView = 60.0f;
constexpr float kNarrowFieldOfView = 70.0f;
// The line is projected this far short of the camera's height.
constexpr float kLineDepthBelowCamera = 1.0f;
constexpr int kBossLevelEvery = 5;
constexpr int kEveryFifthBuildIndex = 1;
constexpr int kNormalBuildIndex = 0;
} // namespace

std::vector<std::pair<const char*, Board::TouchState>> DescribeEnum(Board::TouchState) {
    return {{"Down", Board::TouchState::Down},
            {"Up", Board::TouchState::Up},
            {"Enter", Board::TouchState::Enter},
            {"Exit", Board::TouchState::Exit},
            {"Drag", Board::TouchState::Drag}};
}

void Board::Difficulty::Describe(pa::TypeBuilder<Difficulty>& t) {
    t.Field("Name", &Difficulty::Name)
        .Field("MinTime", &Difficulty::MinTime)
        .Field("MaxTime", &Difficulty::MaxTime);
}

Board::Board() = default;

void Board::Describe(pa::TypeBuilder<Board>& t) {
    t.Group("Level Props")
        .Field("m_isAI", &Board::m_isAI)
        .Field("m_health", &Board::m_health)
        .Range(0.0f, 1000.0f)
        .Field("m_healthText", &Board::m_healthText)
        .Field("m_difText", &Board::m_difText)
        .Field("m_bossPlayer", &Board::m_bossPlayer)
        .Field("m_isPushActive", &Board::m_isPushActive)
        .Field("m_pushObj", &Board::m_pushObj)
        .Field("m_difficultyTable", &Board::m_difficultyTable)
        .Required();
    // The check ties the authored children to the grid size: 5 rows by 6 columns need exactly 30
    // cells, so changing either number means laying the cells out again.
    t.Group("Level Design")
        .Field("m_row", &Board::m_row)
        .Range(0.0f, 64.0f)
        .Field("m_column", &Board::m_column)
        .Range(0.0f, 64.0f)
        .Check([](const Board& b) { return b.object().childCount() == b.m_row * b.m_column; },
               "the board needs one cell (child) for each place of its m_column x m_row grid")
        .Field("m_rowOffset", &Board::m_rowOffset)
        .Field("m_columnOffset", &Board::m_columnOffset)
        .Field("m_dotPrefabs", &Board::m_dotPrefabs)
        .Required()
        .Field("m_dotPrefab", &Board::m_dotPrefab);
    t.Group("Build Props")
        .Field("m_LinePrefab", &Board::m_LinePrefab)
        .Field("m_linesParent", &Board::m_linesParent)
        .Field("m_lineStartHeight", &Board::m_lineStartHeight)
        .Field("m_lineHeight", &Board::m_lineHeight)
        .Field("m_playerBigDotsNeed", &Board::m_playerBigDotsNeed)
        .Range(1.0f, 100.0f)
        .Field("m_playerPrefab", &Board::m_playerPrefab)
        .Field("m_playerBigPrefab", &Board::m_playerBigPrefab)
        .Field("m_playerSpawnPos", &Board::m_playerSpawnPos)
        .Field("m_EnemySpawnPos", &Board::m_EnemySpawnPos)
        .Field("m_audioFX", &Board::m_audioFX);
    t.Method("SortColumn", &Board::SortColumn);
    t.Method("GenerateDotss", &Board::GenerateDotss);
    t.Command("GenerateDotss", &Board::GenerateDotss);
}

// Both boards subscribe to the same events, and handlers such as OnPlayBtnClicked and OnBossKilled
// look at m_isAI to decide what their side does. A subscription added here needs its counterpart
// in OnDisable.
void Board::OnEnable() {
    DotHolder::OnDotHolderTouched.Subscribe(this, &Board::OnDotHolderTouched);
    Player::OnPlayerPushing.Subscribe(this, &Board::OnPlayerPushing);
    Player::OnBossKilled.Subscribe(this, &Board::OnBossKilled);
    SendBoardDestroyed.Subscribe(this, &Board::OnBoardDestroyed);
    UI::OnPlayBtnClicked.Subscribe(this, &Board::OnPlayBtnClicked);
    UI::OnContinueBtnClicked.Subscribe(this, &Board::OnContinueBtnClicked);
    UI::OnTryAgainBtnClicked.Subscribe(this, &Board::OnTryAgainBtnClicked);
}

void Board::OnDisable() {
    DotHolder::OnDotHolderTouched.Unsubscribe(this, &Board::OnDotHolderTouched);
    Player::OnPlayerPushing.Unsubscribe(this, &Board::OnPlayerPushing);
    Player::OnBossKilled.Unsubscribe(this, &Board::OnBossKilled);
    SendBoardDestroyed.Unsubscribe(this, &Board::OnBoardDestroyed);
    UI::OnPlayBtnClicked.Unsubscribe(this, &Board::OnPlayBtnClicked);
    UI::OnContinueBtnClicked.Unsubscribe(this, &Board::OnContinueBtnClicked);
    UI::OnTryAgainBtnClicked.Unsubscribe(this, &Board::OnTryAgainBtnClicked);
}

void Board::SetHealth(int health) {
    m_health = health;
    if (m_healthText) m_healthText->SetText(std::to_string(m_health));
}

// The difficulty records are copied from the table before ChooseDifficulty runs on the computer's
// board; without a table the list stays empty. ShowTug comes last and gives the HUD the starting
// push counts.
void Board::Start() {
    SetupCamera();
    GenerateDots();
    if (m_healthText) m_healthText->SetText(std::to_string(m_health));
    if (m_difficultyTable) m_difficulty = m_difficultyTable->Difficulties;
    if (m_isAI) ChooseDifficulty();
    ShowTug();
}

void Board::SetupCamera() {
    pa::Camera* camera = pa::Camera::Main(world());
    if (!camera) return;
    // A camera 12 units up gives a depth of 11. Update refreshes only the field of view, so this
    // depth stays tied to the camera's height at the start; with no main camera it keeps its
    // initial 0.
    m_lineOffset = camera->transform().position().y - kLineDepthBelowCamera;
    camera->SetFieldOfView(FieldOfViewFor(camera->aspect()));
}

void Board::Update() {
    // The player's board alone handles the pointer, the field of view and the push obstacle each
    // frame; the computer's turns run in the routine that OnPlayBtnClicked starts.
    if (m_isAI) return;
    // The screen may turn during the match.
    if (pa::Camera* camera = pa::Camera::Main(world()))
        camera->SetFieldOfView(FieldOfViewFor(camera->aspect()));
    // While a line exists the frame goes to FollowPointer, so a release during a drawing does not
    // reach the branch below.
    if (m_currentLine) {
        FollowPointer();
    } else if (world().Service<pa::Input>().pointerReleased()) {
        // A press that drew nothing still ends: cells it passed over may report again.
        OnCancelDrawing.Raise(world());
    }
    if (m_isPushActive && m_pushObj) MovePushObject();
}

// Gives the scene file's path, a colon and the quoted object name, or just the name part when the
// scene has no path.
std::string Board::Where() const {
    const std::string& file = object().scene().path();
    return (file.empty() ? std::string() : file + ": ") + "board '" + object().name() + "'";
}

// Rules -----------------------------------------------------------------------------------------

std::vector<Board::Spawn> Board::FightersForChain(int n, int bigDotsNeed) {
    // A negative n is raised to 0 first, since cast straight to size_t it would ask for an
    // enormous vector.
    std::vector<Spawn> out(static_cast<std::size_t>(std::max(n, 0)), Spawn::Nothing);
    // Too short for a big fighter, so each dot makes a normal one: 4 dots with a need of 5 give
    // four.
    if (n < bigDotsNeed) {
        std::fill(out.begin(), out.end(), Spawn::Normal);
        return out;
    }
    // Only the dot that completes a group becomes a fighter. With a need of 5, a chain of 7 gives
    // a big one at the fifth dot and nothing for the other six, the two left over included; a
    // chain of 10 gives big ones at the fifth and tenth.
    int c = 0;
    for (Spawn& s : out) {
        if (++c == bigDotsNeed) {
            s = Spawn::Big;
            c = 0;
        }
    }
    return out;
}

// Levels 1 to 5 return fixed indexes without looking at count, so these are in range only when
// there are at least three records.
int Board::DifficultyIndexForLevel(int level, int count, pa::Random& random) {
    if (level == 1 || level == 2) return 0;
    if (level == 3 || level == 4) return 1;
    if (level == 5) return 2;
    return random.Range(0, count);
}

// The bounds are tested from the widest down, so their order matters. A 9:16 screen (0.5625) gets
// 60 degrees and a 3:4 one (0.75) gets 53; exactly 0.5 is already narrow and gets 70, because that
// test is strict.
float Board::FieldOfViewFor(float aspect) {
    if (aspect >= kLandscapeAspect) return kLandscapeFieldOfView;
    if (aspect >= kWideAspect) return kWideFieldOfView;
    if (aspect > kNarrowAspect) return kMiddleFieldOfView;
    return kNarrowFieldOfView;
}

int Board::PushPoints(const Player& player) {
    return player.Type() == Player::TYPE::Big ? kBigPushPoints : 1;
}

// Match flow --------------------------------------------------------------------------------------

void Board::OnPlayBtnClicked() {
    // Clearing the flag arms OnBoardDestroyed, which ignores the event until Play is pressed.
    m_isGameEnd = false;
    if (m_isAI) {
        m_enemyRoutine = StartRoutine(GenerateEnemy());
    } else if (m_bossPlayer) {
        m_bossPlayer->SetISActive(true);
    }
}

// Both boards hear of the boss's death, but only the player's board passes it on, so the end of
// the match is not announced twice.
void Board::OnBossKilled() {
    if (!m_isAI) SendBoardDestroyed.Raise(world());
}

// The flag lets each board end its match once: a second announcement, or one before Play, does
// nothing.
void Board::OnBoardDestroyed() {
    if (!m_isGameEnd) GameOver();
}

void Board::GameOver() {
    world().log().Info("---");
    m_isGameEnd = true;
    // The handle is set only on the computer's board, where stopping the routine ends its turns.
    if (m_enemyRoutine) StopRoutine(m_enemyRoutine);
    if (m_isAI) return;
    // The result is judged by the player's own health: a boss killed with 3 points left is a win,
    // while a board brought down to 0 is a loss.
    if (UI* hud = world().FindFirst<UI>()) hud->ShowResult(m_health > 0);
}

// Levels 5, 10 and 15 open index 1, while level 7 opens index 0. The numbers are positions in the
// build's scene list, so reordering that list means changing the constants too.
int Board::SceneForLevel(int level) {
    return level % kBossLevelEvery == 0 ? kEveryFifthBuildIndex : kNormalBuildIndex;
}

void Board::OnContinueBtnClicked() {
    world().Service<pa::SceneManager>().LoadScene(SceneForLevel(Progress(world()).Level()));
}

void Board::OnTryAgainBtnClicked() {
    pa::games::ReloadActiveScene(world());
}

// Push points are counted on the player's board, so the computer's board must not overwrite the
// HUD with its own counts.
void Board::ShowTug() {
    if (m_isAI || !m_isPushActive) return;
    if (UI* hud = world().FindFirst<UI>()) hud->ShowTug(m_playerPushCount, m_enemyPushCount);
}

// Without a UI in the world the request is dropped, as in ShowTug and GameOver.
void Board::ShowReleaseGiantText(bool status) {
    if (UI* hud = world().FindFirst<UI>()) hud->ShowReleaseGiantText(status);
}

} // namespace Mathc3
