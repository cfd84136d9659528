#pragma once

#include "engine/core/Asset.h"
#include "engine/core/ClassEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"

#include <string>
#include <utility>
#include <vector>

namespace pa {
class AudioSource;
class LineRenderer;
class Text;
} // namespace pa

namespace Mathc3 {

class DifficultyTable;
class Dot;
class DotHolder;
class Player;

/// One side of a dot battle: the grid of cells under it, the player's line drawing (or, with
/// m_isAI, the computer's turns), the chains turned into fighters, the board's health and the
/// match flow shared by both boards.
class Board : public pa::Component {
public:
    /// Kinds of pointer report a cell raises.
    enum class TouchState { Down = 1, Up = 2, Enter = 3, Exit = 4, Drag = 5 };

    /// How often the computer takes a chain: a whole number of seconds in [MinTime, MaxTime).
    struct Difficulty {
        std::string Name;
        int MinTime = 0;
        int MaxTime = 0;
        /// Describes the fields for scene files.
        static void Describe(pa::TypeBuilder<Difficulty>& t);
    };

    /// What one dot of a cleared chain turns into.
    enum class Spawn { Nothing, Normal, Big };

    /// Chains shorter than this are discarded on release.
    static constexpr int kMinChain = 3;
    /// Distance the spawn point carries a chain's fighters before they are released.
    static constexpr float kLaunchDistance = 2.0f;
    /// Seconds of that carry.
    static constexpr float kLaunchSeconds = 1.0f;
    /// Seconds after a clearance at which the columns settle.
    static constexpr float kSortDelay = 0.5f;
    /// Seconds after a fill or a settling at which every cell's chain is recomputed.
    static constexpr float kFindPathDelay = 1.0f;
    /// Seconds a recomputed grid without any chain of kMinChain waits before it is reshuffled.
    static constexpr float kReshuffleDelay = 0.5f;
    /// Seconds of the reshuffle's animation (the new dots grow in their cells).
    static constexpr float kReshuffleSeconds = 0.3f;
    /// Colourings tried for a reshuffle before a grid that cannot hold a chain is left alone.
    static constexpr int kReshuffleTries = 200;
    /// Free end of the line stays strictly closer than this to the last chosen dot.
    static constexpr float kMaxLineReach = 1.0f;
    /// New dots of a refill start this far beyond their cell, along the cell's forward axis.
    static constexpr float kRefillDistance = 2.0f;
    /// Obstacle offset per point of push advantage.
    static constexpr float kPushStep = 0.1f;
    /// Seconds of the obstacle's move toward its settling point.
    static constexpr float kPushTweenSeconds = 1.0f;
    /// Push points of a big fighter (every other fighter counts one).
    static constexpr int kBigPushPoints = 5;

    /// Raised at the end of every drawing; every cell resets its report flags.
    static const pa::ClassEvent<> OnCancelDrawing;
    /// Raised when a board's health reaches 0 or the boss dies; ends the match.
    static const pa::ClassEvent<> SendBoardDestroyed;
    /// Raised when the player's drawing clears a chain.
    static const pa::ClassEvent<> OnChainDrawn;

    Board();

    /// Describes the fields for scene files.

    static void Describe(pa::TypeBuilder<Board>& t);

    /// Subscribes to the cells', fighters', boards' and HUD's events.
    void OnEnable() override;
    /// Sets up the board: line depth, grid, health label, difficulties and field of view.
    void Start() override;
    /// Follows the pointer with the line, ends a drawing on release, moves the push obstacle.
    void Update() override;
    /// Unsubscribes from every event it subscribed to.
    void OnDisable() override;

    // Grid ---------------------------------------------------------------------------------------

    /// Fills every cell with a random dot, then recomputes the chains a second later.
    void GenerateDots();
    /// Lets the dots of every column fall into the lowest rows and refills the rest from above.
    void SortColumn();
    /// Lays out m_row x m_column cells from m_dotPrefab under the board (authoring).
    void GenerateDotss();
    /// Whether the grid holds a chain of kMinChain adjacent dots of one colour (by the dots' own
    /// colours, whatever the chains last computed say).
    bool HasChain() const;

    // Fighters -----------------------------------------------------------------------------------

    /// Takes a hit from a fighter that entered the board.
    void Damage(Player& player);

    // Rules shared by both sides, as plain functions -------------------------------------------

    /// What each dot of a chain of n dots makes when bigDotsNeed dots make a big fighter.
    static std::vector<Spawn> FightersForChain(int n, int bigDotsNeed);
    /// Index of the difficulty for a saved level among count records (levels 6 and above, or
    /// below 1, draw one of them all).
    static int DifficultyIndexForLevel(int level, int count, pa::Random& random);
    /// Whether the computer takes a chain of length cells it examines: longer than a number drawn
    /// from {2, 3}, so a chain of 3 half the time, 4 or more always, 2 or less never.
    static bool TakesChain(int length, pa::Random& random);
    /// Vertical field of view, in degrees, for a screen of aspect ratio width / height.
    static float FieldOfViewFor(float aspect);
    /// Build index of the scene for a saved level: the fifth levels' scene (1) or the usual (0).
    static int SceneForLevel(int level);
    /// Push points a fighter adds to its side when it starts pushing.
    static int PushPoints(const Player& player);

    // Read-only views for the HUD, bots and tests ---------------------------------------------

    /// True for the computer's board.
    bool isAI() const { return m_isAI; }
    /// True before Play and after the end of the match.
    bool isGameEnd() const { return m_isGameEnd; }
    /// The board's hit points.
    int health() const { return m_health; }
    /// Sets the hit points before the match and shows them (a level's own tuning of the board).
    void SetHealth(int health);
    /// Cells in a column.
    int rows() const { return m_row; }
    /// Number of columns.
    int columns() const { return m_column; }
    /// Dots per big fighter.
    int playerBigDotsNeed() const { return m_playerBigDotsNeed; }
    /// The difficulty in force (the computer's board).
    const Difficulty& difficulty() const { return m_diff; }
    /// The difficulties of the board's table, once the board started.
    const std::vector<Difficulty>& difficulties() const { return m_difficulty; }
    /// Push points of the player's side (counted on the player's board).
    int playerPushCount() const { return m_playerPushCount; }
    /// Push points of the computer's side (counted on the player's board).
    int enemyPushCount() const { return m_enemyPushCount; }
    /// Whether the level is played in push mode.
    bool isPushActive() const { return m_isPushActive; }
    /// The cell of column i and row j (nullptr outside the grid).
    DotHolder* Cell(int column, int row) const;
    /// The chain the computer is clearing (a cell's own chain list once one was taken).
    const std::vector<pa::Ref<DotHolder>>& AISelectedHolders() const;
    /// True from the first accepted dot of a drawing until its release.
    bool isDrawing() const { return m_isDrawing; }
    /// The chain being drawn, in selection order.
    const std::vector<pa::Ref<DotHolder>>& selectedHolders() const { return m_selectedHolders; }
    /// Depth from the camera at which the pointer is projected (camera height minus 1).
    float lineOffset() const { return m_lineOffset; }

private:
    // Grid
    pa::Routine FindAllHoldersPath();
    Dot* CloneDot(const pa::Vec3& position);
    Dot* CloneDot(const pa::Vec3& position, int prefab);
    bool Settled() const;
    bool HasChain(const std::vector<int>& colours) const;
    void ReshuffleDots();

    // Drawing
    void OnDotHolderTouched(DotHolder* dotHolder, TouchState touchState);
    void OnDrag(DotHolder& holder);
    void OnEnter(DotHolder& holder);
    void CreateLine(const pa::Vec3& pos);
    void RemoveLine();
    void RemoveSelectedDots();
    void FollowPointer();
    pa::Vec3 LinePoint(const DotHolder& holder) const;

    // Fighters made from a chain, for both sides
    struct Launch {
        pa::Ref<pa::SceneObject> spawnPos;
        pa::Vec3 direction;
        std::vector<pa::Ref<Player>> fighters;
    };
    void ClearChain(const std::vector<pa::Ref<DotHolder>>& chain, bool playerSide,
                    pa::SceneObject* spawnPos);
    Player* MakeFighter(Spawn kind, const DotHolder& cell, bool playerSide,
                        pa::SceneObject* spawnPos);
    void StartLaunch(Launch launch);

    // Computer
    pa::Routine GenerateEnemy();
    void RemoveAISelectedDots();
    std::vector<pa::Ref<DotHolder>>& AISelected();
    void ChooseDifficulty();

    // Push mode
    void OnPlayerPushing(Player* player);
    void MovePushObject();

    // Match flow
    void OnBossKilled();
    void OnBoardDestroyed();
    void GameOver();
    void OnPlayBtnClicked();
    void OnContinueBtnClicked();
    void OnTryAgainBtnClicked();
    void ShowReleaseGiantText(bool status);
    void ShowTug();
    void PunchHealthText();
    void SetupCamera();
    std::string Where() const;

    // Level design: grid
    int m_row = 0;
    int m_column = 0;
    float m_rowOffset = 0.0f;
    float m_columnOffset = 0.0f;
    std::vector<pa::TemplateRef> m_dotPrefabs;
    pa::TemplateRef m_dotPrefab;
    pa::AssetRef<DifficultyTable> m_difficultyTable;

    // Level design: drawing and fighters
    bool m_isAI = false;
    pa::TemplateRef m_LinePrefab;
    pa::Ref<pa::SceneObject> m_linesParent;
    float m_lineStartHeight = 0.0f;
    float m_lineHeight = 0.0f;
    int m_playerBigDotsNeed = 5;
    pa::TemplateRef m_playerPrefab;
    pa::TemplateRef m_playerBigPrefab;
    pa::Ref<pa::SceneObject> m_playerSpawnPos;
    pa::Ref<pa::SceneObject> m_EnemySpawnPos;
    pa::Ref<pa::AudioSource> m_audioFX;

    // Level design: match
    int m_health = 0;
    pa::Ref<pa::Text> m_healthText;
    pa::Ref<pa::Text> m_difText;
    pa::Ref<Player> m_bossPlayer;
    bool m_isPushActive = false;
    pa::Ref<pa::SceneObject> m_pushObj;

    // State
    bool m_isGameEnd = true;
    bool m_isDrawing = false;
    std::vector<pa::Ref<DotHolder>> m_selectedHolders;
    float m_lineOffset = 0.0f;
    pa::Ref<pa::LineRenderer> m_currentLine;
    std::vector<Difficulty> m_difficulty;
    Difficulty m_diff;
    // m_AIselectedHolders is the chain list of the cell taken last (m_AIselectedOwner), or the
    // board's own list while no cell's chain is taken or that cell is gone.
    std::vector<pa::Ref<DotHolder>> m_AIownHolders;
    pa::Ref<DotHolder> m_AIselectedOwner;
    pa::RoutineHandle m_enemyRoutine;
    int m_playerPushCount = 0;
    int m_enemyPushCount = 0;
    pa::Tween m_pushTween;
    pa::Tween m_healthPunch;
};

/// Names of the report kinds in files and logs.
std::vector<std::pair<const char*, Board::TouchState>> DescribeEnum(Board::TouchState);

} // namespace Mathc3
