#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/visual/LineRenderer.h"

#include <array>
#include <utility>
#include <vector>

class Tower;
class UiController;

/// The tower-conquest level's controller. It turns one continuous drag across the towers into a
/// move: two own generators feed a foreign operator, whose result marches to a foreign generator.
/// It draws the link lines, keeps the selection state, computes the operator value, starts the
/// sending, polls until the target has changed hands, then clears the board and judges the level.
class GameController : public pa::Component {
public:
    enum class DrawingState {
        SelectFirstTower = 0,
        SelectOperator = 1,
        SelectOtherTowers = 2,
        SelectTarget = 3
    };
    enum class TouchState { Down = 1, Up = 2, Enter = 3, Exit = 4, Drag = 5 };

    /// Names of the selection states in files.
    friend std::array<std::pair<const char*, DrawingState>, 4> DescribeEnum(DrawingState) {
        return {{{"SelectFirstTower", DrawingState::SelectFirstTower},
                 {"SelectOperator", DrawingState::SelectOperator},
                 {"SelectOtherTowers", DrawingState::SelectOtherTowers},
                 {"SelectTarget", DrawingState::SelectTarget}}};
    }

    /// Seconds between two looks at the target once the attack has started.
    static constexpr float kCapturePoll = 1.0f;
    /// Depth of the line end in front of the camera: its height above the board, minus this.
    static constexpr float kLineDepthBelowCamera = 1.0f;
    /// Seconds the board stays in view after the level is decided, before the result panel.
    static constexpr float kResultDelay = 1.0f;

    static void Describe(pa::TypeBuilder<GameController>& t);

    /// Subscribes to the towers' pointer reports.
    void OnEnable() override;
    /// Unsubscribes from the towers' pointer reports.
    void OnDisable() override;
    /// Takes the line depth and the camera's authored angles from the main camera, and frames
    /// the board.
    void Start() override;
    /// Frames the board again when the screen changed; moves the loose line end with the
    /// pointer; a release steps back from a loose line.
    void Update() override;

    /// Handles one pointer report of a tower.
    void OnTowerTouched(Tower* tower, TouchState state);

    /// The operator result of the first two attackers: -1 without operator or two attackers.
    int CalculateOpValue() const;
    /// The value of op applied to a and b: truncating division, 0 for a zero divisor, -1 for an
    /// unknown operator.
    static int Apply(int op, int a, int b);

    /// The selection state.
    DrawingState drawState() const { return m_drawState; }
    /// The target of the current move, or nullptr.
    Tower* targetTower() const { return m_targetTower.get(); }
    /// The operator of the current move, or nullptr.
    Tower* currentOperatorTower() const { return m_currentOperatorTower.get(); }
    /// The attacking generators in choice order.
    const std::vector<pa::Ref<Tower>>& attackersTower() const { return m_attackersTower; }
    /// The line being drawn, or nullptr.
    pa::LineRenderer* currentLine() const { return m_currentLine.get(); }
    /// The lines of the current move, loose one included.
    int lineCount() const;
    /// The operator result of the move, -1 when none.
    int opValue() const { return m_opValue; }
    /// Whether the camera frames the board for the screen as it is now (from the controller's
    /// start on, until the screen changes and the next frame frames it again).
    bool boardFramed() const;
    /// Whether the level has been decided.
    bool levelEnded() const { return m_levelEnded; }

private:
    void CreateLine(const pa::Vec3& pos);
    void ConnectLineTo(const pa::Vec3& pos);
    void RemoveLine();
    void AddAttackerTower(Tower* tower);
    void SetOperatorTower(Tower* tower);
    void SetTargetTower(Tower* tower);
    void SetOpTowerData();
    void ShowTowerText(bool isShow);
    void ShowTowerSubText(bool isShow);
    void StartAttack();
    void ResetMovement();
    pa::Routine CheckISCaptured();
    pa::Routine ShowResult(bool won);
    void Release();
    void OnExit(Tower& tower);
    void OnEnter(Tower& tower);
    pa::Vec3 PointAt(const Tower& tower) const;
    bool IsOwnGenerator(const Tower& tower) const;
    bool IsForeignOperator(const Tower& tower) const;
    bool IsForeignGenerator(const Tower& tower) const;
    static bool IsEmptyGenerator(const Tower& tower);
    static bool SameTower(const Tower* a, const Tower* b);
    bool MoveSettled() const;
    void EndLevel(bool won);
    void FrameBoard();

    int m_playerTeam = 1;
    bool m_isTouchActive = false;
    float m_towerHeight = 0.0f;
    pa::TemplateRef m_LinePrefab;
    pa::Ref<pa::SceneObject> m_linesParent;
    pa::Ref<pa::SceneObject> m_handUI;
    pa::Vec3 m_handUIOffset{0.0f};
    pa::Ref<UiController> m_uiController;

    DrawingState m_drawState = DrawingState::SelectFirstTower;
    float m_lineOffset = 0.0f;
    pa::Vec3 m_cameraAngles{0.0f};
    std::vector<pa::Vec3> m_boardOutline;
    pa::Vec2 m_framedFor{0.0f};
    pa::Ref<Tower> m_targetTower;
    std::vector<pa::Ref<Tower>> m_attackersTower;
    pa::Ref<Tower> m_currentOperatorTower;
    pa::Ref<pa::LineRenderer> m_currentLine;
    bool m_isCancelDrawing = false;
    pa::Ref<Tower> m_selectedTower;
    bool m_canDraw = false;
    int m_opValue = -1;
    int m_targetTowerUnitCount = 0;
    bool m_levelEnded = false;
};
