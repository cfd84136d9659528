/*
 * Runs a level by turning drags across towers into a move, watching that move and deciding the
 * outcome. Touch events step m_drawState forward: OnExit opens a line at the tower being left,
 * OnEnter connects it to the next one, and Release takes back a step whose line is still open. The
 * gesture runs from an own generator to an operator, from there to a second own generator, and
 * from the operator again to the target. Entering the target starts the attack and a polling
 * routine, which ends in ResetMovement for a capture or EndLevel for a failure. Separately, the
 * camera is framed again when the screen's size changes.
 */
#include "games/towers/GameController.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/LineRenderer.h"
#include "engine/visual/TextLabel.h"
#include "games/towers/BoardFrame.h"
#include "games/towers/BoardSolver.h"
#include "games/towers/Tower.h"
#include "games/towers/UiController.h"
#include "games/towers/Unit.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>

namespace {
// A HUD graphic covering this share of the screen or more is a panel over the board (a result or
// the pause panel), not an element the board must keep clear of.
constexpr float kPanelShare = 0.5f;
const pa::Quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
const pa::Vec3 kHandLift{0.0f, 1.0f, 0.0f};

// Results beyond 32 bits are held at the nearest end rather than wrapped.
int Saturate(std::int64_t v) {
    // The limits are 64 bits wide so that the comparison happens before the value is narrowed:
    // 3000000000 becomes 2147483647.
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    return static_cast<int>(v < lo ? lo : v > hi ? hi : v);
}

// Every tower of the controller's scene, inactive ones and those not yet awake included.
std::vector<const Tower*> TowersOfScene(const pa::SceneObject& o) {
    std::vector<const Tower*> out;
    for (const pa::SceneObject* root : o.scene().roots()) {
        for (const Tower* t : root->GetComponentsInChildren<Tower>(true))
            out.push_back(t);
    }
    return out;
}

// SameTower compares names, so two towers sharing one would be taken for the same tower during a
// drag.
bool TowerNamesUnique(const pa::SceneObject& o) {
    std::set<std::string> names;
    for (const Tower* t : TowersOfScene(o)) {
        if (!names.insert(t->object().name()).second) return false;
    }
    return true;
}
} // namespace

void GameController::Describe(pa::TypeBuilder<GameController>& t) {
    // A rule of the whole level, so it is described before any field.
    t.Check([](const GameController& g) { return TowerNamesUnique(g.object()); },
            "two towers of the level share a name: towers are told apart by name");
    t.Group("Level Props")
        .Field("m_playerTeam", &GameController::m_playerTeam)
        .Range(0.0f, 2.0f)
        .Field("m_isTouchActive", &GameController::m_isTouchActive)
        .Field("m_towerHeight", &GameController::m_towerHeight)
        .Range(-100.0f, 100.0f)
        .Field("m_LinePrefab", &GameController::m_LinePrefab)
        .Required()
        .Check(
            [](const GameController& g) {
                // An unset template passes this check, as Required() already covers that case.
                const pa::SceneObject* root =
                    g.m_LinePrefab ? g.m_LinePrefab.asset->root() : nullptr;
                return !root || root->GetComponent<pa::LineRenderer>();
            },
            "the line template needs a LineRenderer")
        .Field("m_linesParent", &GameController::m_linesParent)
        .Required()
        .Field("m_handUI", &GameController::m_handUI)
        .Required()
        .Field("m_handUIOffset", &GameController::m_handUIOffset);
    t.Group("UI").Field("m_uiController", &GameController::m_uiController);
    t.Group("Run time")
        .Field("m_drawState", &GameController::m_drawState)
        .ReadOnly()
        .Field("m_opValue", &GameController::m_opValue)
        .ReadOnly()
        .Field("m_targetTowerUnitCount", &GameController::m_targetTowerUnitCount)
        .ReadOnly();
}

// The event belongs to the Tower class rather than to one tower, so a single subscription hears
// them all. OnDisable must mirror it, or a disabled controller would go on reacting to touches.
void GameController::OnEnable() {
    Tower::OnTowerTouched.Subscribe(this, &GameController::OnTowerTouched);
}

void GameController::OnDisable() {
    Tower::OnTowerTouched.Unsubscribe(this, &GameController::OnTowerTouched);
}

void GameController::Start() {
    pa::Camera* cam = pa::Camera::Main(world());
    if (!cam) return;
    m_lineOffset = cam->transform().position().y - kLineDepthBelowCamera;
    // The authored angles are kept before FrameBoard first tilts the camera; later framings start
    // from them again.
    m_cameraAngles = cam->transform().eulerAngles();
    // The board as it stands at the start: the corners of every tower's pointer volume, which
    // holds its stack and its label.
    for (const Tower* t : world().FindAll<Tower>()) {
        // A tower without a pointer volume is framed by its collider, and one with neither is left
        // out of the outline.
        const pa::BoxCollider* box = t->PointerVolume() ? t->PointerVolume() : t->Collider();
        if (!box) continue;
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of corner choose the side on x, y and z: corner 5 is binary 101 and
            // gives (0.5, -0.5, 0.5). Scaled by the box's size, these are half extents around its
            // centre.
            const pa::Vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                (corner & 4) ? 0.5f : -0.5f);
            m_boardOutline.push_back(
                t->transform().TransformPoint(box->center() + sign * box->size()));
        }
    }
    FrameBoard();
}

// A width of zero means not framed yet, even if the camera reports a zero size too.
bool GameController::boardFramed() const {
    const pa::Camera* cam = pa::Camera::Main(world());
    return cam && m_framedFor.x > 0.0f && cam->screenSize() == m_framedFor;
}

void GameController::FrameBoard() {
    pa::Camera* cam = pa::Camera::Main(world());
    if (!cam || m_boardOutline.empty()) return;
    const pa::Vec2 screen = cam->screenSize();
    // Remembering the size here lets Update call this again only when the screen differs from it.
    m_framedFor = screen;
    std::vector<pa::UiRect> clear;
    if (const UiController* hud = m_uiController.get()) {
        for (const pa::Graphic* g : hud->object().GetComponentsInChildren<pa::Graphic>()) {
            const pa::RectTransform* rect = g->GetComponent<pa::RectTransform>();
            if (!rect) continue;
            const pa::UiRect r = rect->ScreenRect();
            // On a screen of 1000 by 2000, a graphic of 1000 by 900 covers 0.45 and is kept clear
            // of the board, while one of 1000 by 1000 reaches 0.5 and is ignored as a panel.
            // Counting panels would leave the board hardly any room.
            if (r.size().x * r.size().y < kPanelShare * screen.x * screen.y) clear.push_back(r);
        }
    }
    const BoardFrame::View view =
        BoardFrame::Fit(cam->transform().position(), m_cameraAngles, m_boardOutline, screen, clear);
    // The tilt is added to the authored angles and not to the current ones, so repeated framings
    // do not add up.
    cam->transform().SetEulerAngles(m_cameraAngles + pa::Vec3(view.pitch, 0.0f, 0.0f));
    cam->SetFieldOfView(view.fieldOfView);
}

void GameController::Update() {
    auto& input = world().Service<pa::Input>();
    pa::Camera* cam = pa::Camera::Main(world());
    // The screen may turn or change during the level.
    if (cam && cam->screenSize() != m_framedFor) FrameBoard();
    if (m_currentLine && cam) {
        const pa::Vec2 mouse = input.mousePosition();
        // The third component is the depth at which the pointer is projected, taken in Start from
        // the camera's height. For the mouse just x and z are used and the height is fixed; a
        // touch, when enabled, replaces the whole point.
        const pa::Vec3 p = cam->ScreenToWorldPoint(pa::Vec3(mouse.x, mouse.y, m_lineOffset));
        pa::Vec3 end(p.x, m_towerHeight, p.z);
        if (m_isTouchActive && input.touchCount() > 0) {
            const pa::Vec2 touch = input.GetTouch(0).position;
            end = cam->ScreenToWorldPoint(pa::Vec3(touch.x, touch.y, m_lineOffset));
        }
        m_currentLine->SetPosition(1, end);
        if (m_handUI) {
            m_handUI->SetActive(true);
            m_handUI->transform().SetPosition(end + m_handUIOffset);
        }
    }
    // Mouse and touch may both report the end of a drag in one frame. The second Release then
    // changes nothing, because the first has set m_isCancelDrawing or found no step to take back.
    if (input.GetMouseButtonUp(0)) Release();
    if (input.touchCount() > 0 && input.GetTouch(0).phase == pa::TouchPhase::Ended) Release();
}

void GameController::Release() {
    if (m_handUI) m_handUI->SetActive(false);
    // Connected lines survive this, since ConnectLineTo has already let go of them.
    RemoveLine();
    m_canDraw = false;
    // OnExit clears the flag when it opens a line and OnEnter sets it when the line connects. A
    // finished step is therefore kept, and the player can lift the pointer and go on from the
    // operator later.
    if (m_drawState == DrawingState::SelectFirstTower || m_isCancelDrawing) return;
    // Taking back the very first line must also forget the generator it came from, or the next
    // drag would add its start as the second attacker.
    if (m_drawState == DrawingState::SelectOperator && !m_attackersTower.empty())
        m_attackersTower.erase(m_attackersTower.begin());
    m_isCancelDrawing = true;
    // Relies on the states being numbered in the order of the gesture. A line dropped on the way
    // to the second generator goes from SelectOtherTowers back to SelectOperator, where leaving
    // the operator opens it again.
    m_drawState = static_cast<DrawingState>(static_cast<int>(m_drawState) - 1);
}

pa::Vec3 GameController::PointAt(const Tower& tower) const {
    const pa::Vec3 p = tower.transform().position();
    return {p.x, m_towerHeight, p.z};
}

void GameController::CreateLine(const pa::Vec3& pos) {
    // One line is open at a time; leaving another tower meanwhile keeps the existing line and its
    // start.
    if (m_currentLine || !m_LinePrefab) return;
    pa::SceneObject& line = world().Instantiate(m_LinePrefab, pa::Vec3(0.0f), kNoRotation);
    m_currentLine = line.GetComponent<pa::LineRenderer>();
    line.transform().SetParent(m_linesParent.get());
    if (m_currentLine) m_currentLine->SetPosition(0, pos);
}

void GameController::ConnectLineTo(const pa::Vec3& pos) {
    if (!m_currentLine) return;
    m_currentLine->SetPosition(1, pos);
    // The line stays in the scene under m_linesParent but no longer follows the pointer.
    // ResetMovement destroys it with the others once the move has captured.
    m_currentLine = nullptr;
    if (m_handUI) {
        m_handUI->SetActive(true);
        m_handUI->transform().SetPosition(pos + m_handUIOffset + kHandLift);
    }
}

void GameController::RemoveLine() {
    if (pa::LineRenderer* line = m_currentLine.get()) world().Destroy(line->object());
    m_currentLine = nullptr;
}

// Lines already marked for destruction can still be among the children, so they are not counted.
int GameController::lineCount() const {
    if (!m_linesParent) return 0;
    int n = 0;
    for (const pa::SceneObject* line : m_linesParent->children())
        n += line->destroyPending() ? 0 : 1;
    return n;
}

// A missing tower equals nothing, not even another missing one.
bool GameController::SameTower(const Tower* a, const Tower* b) {
    return a && b && a->object().name() == b->object().name();
}

bool GameController::IsOwnGenerator(const Tower& t) const {
    return t.TowerType() == Tower::TYPE::Generator && t.Team() == m_playerTeam;
}

bool GameController::IsForeignOperator(const Tower& t) const {
    return t.TowerType() == Tower::TYPE::Operator && t.Team() != m_playerTeam;
}

bool GameController::IsForeignGenerator(const Tower& t) const {
    return t.TowerType() == Tower::TYPE::Generator && t.Team() != m_playerTeam;
}

// Operators never count as empty here, whatever their count, so they stay usable in a drag while
// used-up generators are passed over.
bool GameController::IsEmptyGenerator(const Tower& t) {
    return t.TowerType() == Tower::TYPE::Generator && t.UnitsCount() <= 0;
}

void GameController::OnTowerTouched(Tower* tower, TouchState state) {
    if (!tower) return;
    switch (state) {
    case TouchState::Drag:
        // Exits and enters are ignored until a drag has been reported, and again after Release.
        m_canDraw = true;
        break;
    case TouchState::Exit:
        OnExit(*tower);
        break;
    case TouchState::Enter:
        OnEnter(*tower);
        break;
    default:
        break;
    }
}

void GameController::OnExit(Tower& tower) {
    if (!m_canDraw || IsEmptyGenerator(tower)) return;
    // Remembered even if the current state refuses the tower, so that OnEnter can ignore the
    // pointer coming straight back to it.
    m_selectedTower = &tower;
    auto& log = world().log();
    // Once an operator is chosen, only that one can carry the gesture on; before that any foreign
    // operator fits.
    const bool operatorFits =
        (!m_currentOperatorTower || SameTower(m_currentOperatorTower.get(), &tower)) &&
        IsForeignOperator(tower);
    switch (m_drawState) {
    case DrawingState::SelectFirstTower:
        log.Info("ex1");
        if (!IsOwnGenerator(tower)) return;
        m_isCancelDrawing = false;
        CreateLine(PointAt(tower));
        m_drawState = DrawingState::SelectOperator;
        AddAttackerTower(&tower);
        break;
    case DrawingState::SelectOperator:
        log.Info("ex2");
        if (!operatorFits) return;
        m_isCancelDrawing = false;
        CreateLine(PointAt(tower));
        m_drawState = DrawingState::SelectOtherTowers;
        break;
    // The pointer leaves the operator a second time here, now towards the target.
    case DrawingState::SelectOtherTowers:
        log.Info("ex3");
        if (!operatorFits) return;
        m_isCancelDrawing = false;
        CreateLine(PointAt(tower));
        m_drawState = DrawingState::SelectTarget;
        break;
    // The state stays here while the units are under way. No line can be opened in it, so a second
    // move cannot begin before ResetMovement.
    case DrawingState::SelectTarget:
        log.Info("ex4");
        break;
    }
}

void GameController::OnEnter(Tower& tower) {
    if (!m_canDraw) return;
    if (m_selectedTower && SameTower(m_selectedTower.get(), &tower)) return;
    // Reaching a different tower ends the protection of the one left, which may be entered again
    // from now on.
    m_selectedTower = nullptr;
    if (!m_currentLine || IsEmptyGenerator(tower)) return;
    auto& log = world().log();
    switch (m_drawState) {
    case DrawingState::SelectFirstTower:
        log.Info("e1");
        m_isCancelDrawing = true;
        break;
    case DrawingState::SelectOperator:
        log.Info("e2");
        if (SameTower(m_currentOperatorTower.get(), &tower) || !IsForeignOperator(tower)) return;
        m_isCancelDrawing = true;
        ConnectLineTo(PointAt(tower));
        SetOperatorTower(&tower);
        break;
    case DrawingState::SelectOtherTowers:
        log.Info("e3");
        // The second attacker must be another own generator than the first; entering an unsuitable
        // tower leaves the line open and the drag running.
        if (m_attackersTower.empty() || SameTower(m_attackersTower.front().get(), &tower) ||
            !IsOwnGenerator(tower))
            return;
        m_isCancelDrawing = true;
        ConnectLineTo(PointAt(tower));
        // The attacker has to be added first, because the operator's value and its text are both
        // worked out from the two entries of the list.
        AddAttackerTower(&tower);
        SetOpTowerData();
        ShowTowerText(true);
        if (m_currentOperatorTower) m_currentOperatorTower->ChangeOpSubText(true);
        break;
    case DrawingState::SelectTarget:
        log.Info("e4");
        if (!IsForeignGenerator(tower)) return;
        m_isCancelDrawing = true;
        ConnectLineTo(PointAt(tower));
        // The target must be set before StartAttack: this hands it to the operator and notes its
        // count before any unit can arrive.
        SetTargetTower(&tower);
        if (m_currentOperatorTower) m_currentOperatorTower->ChangeOpSubText(false);
        StartAttack();
        break;
    }
}

// The order of the list matters, as entry 0 is the left operand and entry 1 the right one. A tower
// already in it is not added twice.
void GameController::AddAttackerTower(Tower* tower) {
    for (const pa::Ref<Tower>& t : m_attackersTower) {
        if (t.get() == tower) return;
    }
    m_attackersTower.emplace_back(tower);
}

void GameController::SetOperatorTower(Tower* tower) {
    if (!m_currentOperatorTower) m_currentOperatorTower = tower;
}

void GameController::SetTargetTower(Tower* tower) {
    // A target already set is kept, so one move starts one polling routine.
    if (m_targetTower || !tower) return;
    m_targetTower = tower;
    if (m_currentOperatorTower) m_currentOperatorTower->SetTarget(tower);
    m_targetTowerUnitCount = tower->UnitsCount();
    StartRoutine(CheckISCaptured());
}

// Working in 64 bits keeps the exact result until it is clamped: 50000 times 50000 is 2500000000
// and is held at 2147483647. Division drops the remainder, so 7 / 2 gives 3, and dividing by zero
// gives 0.
int GameController::Apply(int op, int a, int b) {
    const std::int64_t x = a, y = b;
    switch (static_cast<Tower::Operator>(op)) {
    case Tower::Operator::Plus:
        return Saturate(x + y);
    case Tower::Operator::Mines:
        return Saturate(x - y);
    case Tower::Operator::Multiplier:
        return Saturate(x * y);
    case Tower::Operator::Divided:
        return y == 0 ? 0 : Saturate(x / y);
    default:
        return -1;
    }
}

int GameController::CalculateOpValue() const {
    const Tower* op = m_currentOperatorTower.get();
    if (!op || m_attackersTower.size() < 2 || !m_attackersTower[0] || !m_attackersTower[1])
        return -1;
    return Apply(static_cast<int>(op->TowerOperatorType()), m_attackersTower[0]->UnitsCount(),
                 m_attackersTower[1]->UnitsCount());
}

void GameController::SetOpTowerData() {
    m_opValue = CalculateOpValue();
    // Without an operator or two attackers the value is -1, so beyond this line all three exist
    // and can be dereferenced.
    if (m_opValue == -1) return;
    Tower& op = *m_currentOperatorTower;
    op.SetUnitsCount(m_opValue);
    // The two counts differ on purpose: with 6 and 2 units at a multiplier, the units count is the
    // result 12, while the current count is the 8 units of both attackers.
    op.SetCurrentUnitCount(Saturate(std::int64_t{m_attackersTower[0]->UnitsCount()} +
                                    m_attackersTower[1]->UnitsCount()));
    op.ChangeMesh(m_playerTeam);
}

void GameController::ShowTowerText(bool isShow) {
    Tower* op = m_currentOperatorTower.get();
    if (!op) return;
    // An attacker not yet chosen, or gone, counts as 0 units.
    auto count = [&](std::size_t i) {
        return i < m_attackersTower.size() && m_attackersTower[i]
                   ? m_attackersTower[i]->UnitsCount()
                   : 0;
    };
    // Unlike CalculateOpValue there is no -1 guard: an operator outside the table shows 0.
    const bool known = op->TowerOperatorType() != Tower::Operator::None;
    const int value =
        known ? Apply(static_cast<int>(op->TowerOperatorType()), count(0), count(1)) : 0;
    op->ChangeOpText(std::to_string(value), isShow);
}

void GameController::ShowTowerSubText(bool isShow) {
    if (m_currentOperatorTower) m_currentOperatorTower->ChangeOpSubText(isShow);
}

void GameController::StartAttack() {
    Tower* op = m_currentOperatorTower.get();
    for (std::size_t i = 0; i < m_attackersTower.size() && i < 2; ++i) {
        if (m_attackersTower[i]) m_attackersTower[i]->MoveUnitsTo(op);
    }
}

// Both loops are needed: a tower may still be sending while no unit is on the board, and units may
// still be walking after the last tower has finished.
bool GameController::MoveSettled() const {
    for (const Tower* t : world().FindAll<Tower>()) {
        if (t->IsSending()) return false;
    }
    for (const Unit* u : world().FindAll<Unit>()) {
        if (!u->object().destroyPending()) return false;
    }
    return true;
}

pa::Routine GameController::CheckISCaptured() {
    while (true) {
        co_await pa::Seconds(kCapturePoll);
        const Tower* target = m_targetTower.get();
        // Count and team must both match. If 10 units go against 5, the expected rest |10 - 5| = 5
        // equals the count before the first arrival, so the count alone would report a capture too
        // early. The team alone could match while units are still arriving.
        if (target && target->UnitsCount() == std::abs(m_opValue - m_targetTowerUnitCount) &&
            target->Team() == m_playerTeam) {
            ResetMovement();
            co_return;
        }
        // Every unit of the move has arrived (or none can ever leave the operator) and the target
        // is still foreign: no later poll can succeed and no move can start, so the level is lost.
        if (MoveSettled()) {
            world().log().Info("Loose");
            EndLevel(false);
            co_return;
        }
    }
}

// Clears the finished move and then judges the level. The operator's look and texts are reset
// first, since ShowTowerText still needs the references dropped below.
void GameController::ResetMovement() {
    if (m_linesParent) {
        for (pa::SceneObject* line : m_linesParent->children())
            world().Destroy(*line);
    }
    if (Tower* op = m_currentOperatorTower.get()) {
        op->ChangeMesh(0);
        ShowTowerText(false);
        op->ChangeOpSubText(false);
    }
    m_targetTower = nullptr;
    m_attackersTower.clear();
    m_currentOperatorTower = nullptr;
    m_selectedTower = nullptr;
    RemoveLine();
    m_isCancelDrawing = false;
    m_canDraw = false;
    // Matches the value CalculateOpValue gives when no move is complete.
    m_opValue = -1;
    m_targetTowerUnitCount = 0;
    m_drawState = DrawingState::SelectFirstTower;

    // Counts what decides the level. With 5 generators, 2 of them foreign and 3 own ones empty, 5
    // - 2 equals 3 and the level is lost without running the search.
    int generators = 0, foreign = 0, emptyOwn = 0;
    for (const Tower* t : world().FindAll<Tower>()) {
        if (t->TowerType() != Tower::TYPE::Generator) continue;
        ++generators;
        if (t->Team() != m_playerTeam)
            ++foreign;
        else if (t->UnitsCount() == 0)
            ++emptyOwn;
    }
    auto& log = world().log();
    log.Info(std::to_string(generators) + "|" + std::to_string(foreign) + "|" +
             std::to_string(emptyOwn));
    const bool won = foreign == 0;
    // Every own generator empty, or no order of moves left that takes the rest: either way no
    // move of the player can change the outcome any more.
    const bool lost = generators - foreign == emptyOwn ||
                      (!won && !BoardSolver(m_playerTeam).CanWin(BoardSolver::Read(world())));
    if (lost) log.Info("Loose");
    if (won) log.Info("WIN");
    // Both can be true when the last capture leaves no units in any own generator; passing won
    // makes that a victory.
    if (won || lost) EndLevel(won);
}

void GameController::EndLevel(bool won) {
    // The first decision stands, so the result is paid and shown once.
    if (m_levelEnded) return;
    m_levelEnded = true;
    // The reward is the decision's; the panel follows after its delay.
    if (UiController* ui = m_uiController.get()) ui->PayResult(won);
    StartRoutine(ShowResult(won));
}

pa::Routine GameController::ShowResult(bool won) {
    co_await pa::Seconds(kResultDelay);
    // The reference is read again after the wait, as the UI may have gone in the meantime.
    if (UiController* ui = m_uiController.get()) ui->ShowResult(won);
}
