// The tables that decide a move and the view: the operator arithmetic, the board's framing, the
// result of a move with too few choices, the level's rules on tower names, and the search for the
// moves that still win.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Serialization.h"
#include "engine/input/Camera.h"
#include "engine/visual/TextLabel.h"
#include "games/towers/BoardFrame.h"
#include "games/towers/BoardSolver.h"
#include "games/towers/GameController.h"
#include "games/towers/Tower.h"
#include "games/towers/UiController.h"
#include "tests/games/towers/TowersKit.h"
#include "tests/support/InputDriver.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using Op = Tower::Operator;
using towers_test::FindTower;
using towers_test::Generator;
using towers_test::MakeWorld;
using towers_test::Operator;
using towers_test::Spawn;

// The operands are passed to Apply in the order a, b, which matters for the minus and division
// rows.
struct OpCase {
    Op op;
    int a, b, result;
};

class OperatorTable : public ::testing::TestWithParam<OpCase> {};

TEST_P(OperatorTable, GivesTheResultOfTheTable) {
    const OpCase& c = GetParam();
    EXPECT_EQ(GameController::Apply(static_cast<int>(c.op), c.a, c.b), c.result)
        << static_cast<int>(c.op) << " " << c.a << " " << c.b;
}

// Division drops the fraction toward zero, so -7 / 2 gives -3 and not -4, and a zero divisor gives
// 0. An operator outside the four gives -1, the same number as the honest result of 3 - 4, so a
// caller can't tell the two apart. INT_MIN / -1 would be one more than INT_MAX and is held there.
INSTANTIATE_TEST_SUITE_P(
    Rules, OperatorTable,
    ::testing::Values(OpCase{Op::Plus, 3, 4, 7}, OpCase{Op::Mines, 4, 3, 1},
                      OpCase{Op::Mines, 3, 4, -1}, OpCase{Op::Multiplier, 3, 4, 12},
                      OpCase{Op::Divided, 7, 2, 3}, OpCase{Op::Divided, -7, 2, -3},
                      OpCase{Op::Divided, 5, 0, 0}, OpCase{Op::Divided, 0, 0, 0},
                      OpCase{Op::None, 3, 4, -1}, OpCase{static_cast<Op>(9), 3, 4, -1},
                      // Beyond 32 bits a result is held at the end instead of wrapping.
                      OpCase{Op::Multiplier, 100000, 100000, INT_MAX},
                      OpCase{Op::Plus, INT_MAX, 1, INT_MAX},
                      OpCase{Op::Divided, INT_MIN, -1, INT_MAX}));

struct FrameCase {
    const char* name;
    pa::Vec2 screen;
    std::vector<pa::UiRect> clear;
    float bottom, top; // where the board's outline should end up, in pixels
};

class BoardFraming : public ::testing::TestWithParam<FrameCase> {};

TEST_P(BoardFraming, FillsTheFreeHeightOfAScreenOnItsSide) {
    const FrameCase& c = GetParam();
    // A board 8 wide and 12 deep seen from above at 60 degrees.
    const pa::Vec3 eye(0, 20, -8), angles(60, 0, 0);
    std::vector<pa::Vec3> board;
    for (float x : {-4.0f, 4.0f})
        for (float z : {-2.0f, 10.0f})
            for (float y : {0.0f, 2.0f})
                board.emplace_back(x, y, z);
    const BoardFrame::View view = BoardFrame::Fit(eye, angles, board, c.screen, c.clear);
    const pa::UiRect r = BoardFrame::Outline(eye, angles, view, board, c.screen);
    EXPECT_NEAR(r.min.y, c.bottom, 2.0f);
    EXPECT_NEAR(r.max.y, c.top, 2.0f);
    EXPECT_GT(r.min.x, 0.0f);
    EXPECT_LT(r.max.x, c.screen.x);
    EXPECT_LE(std::abs(view.pitch), BoardFrame::kMaxTilt);
}

constexpr float kMargin = 540 * BoardFrame::kMargin;
const pa::UiRect kHint{{10, 10}, {950, 130}};
const pa::UiRect kLeftCorner{{10, 460}, {280, 530}};
const pa::UiRect kWideTop{{10, 460}, {950, 530}};

INSTANTIATE_TEST_SUITE_P(
    TowerRules, BoardFraming,
    ::testing::Values(
        FrameCase{"NoHud", {960, 540}, {}, kMargin, 540 - kMargin},
        FrameCase{"AboveTheHint", {960, 540}, {kHint}, 130 + kMargin, 540 - kMargin},
        // The board passes between the corners of the top band...
        FrameCase{
            "BetweenTheCorners", {960, 540}, {kHint, kLeftCorner}, 130 + kMargin, 540 - kMargin},
        // ...but stays below a band across the top.
        FrameCase{"BelowATopBand", {960, 540}, {kHint, kWideTop}, 130 + kMargin, 460 - kMargin}),
    [](const ::testing::TestParamInfo<FrameCase>& i) { return std::string(i.param.name); });

TEST(TowerRules, OperatorSymbols) {
    EXPECT_EQ(Tower::OperatorSymbol(Op::Plus), "+");
    EXPECT_EQ(Tower::OperatorSymbol(Op::Mines), "-");
    EXPECT_EQ(Tower::OperatorSymbol(Op::Multiplier), "x");
    EXPECT_EQ(Tower::OperatorSymbol(Op::Divided), "/");
    EXPECT_EQ(Tower::OperatorSymbol(Op::None), "");
}

// A board of the shipped templates, played with the mouse through the real pointer path.
struct Board {
    // The world is declared before the mouse because members are built in that order and the mouse
    // is constructed from the world.
    pa::test::TestWorld w = MakeWorld();
    pa::test::InputDriver mouse{w};
    explicit Board(const std::string& opKind, int a, int b, int t) {
        // The screen size is set before the first frame and before At turns positions into pixels.
        // At 540 x 960 the ratio is below 1, so the upright field of view applies.
        w->Service<pa::Input>().SetScreenSize(540, 960);
        Spawn(w.world(), json::array({{{"template", "templates/towers/Board.json"}},
                                      Generator("A", 1, a, -3, -3),
                                      Generator("B", 1, b, 3, -3),
                                      Operator("O", opKind, 0, 2),
                                      Generator("T", 2, t, 0, 8)}));
        w.Frame();
    }
    GameController& controller() { return *w->FindFirst<GameController>(); }
    Tower& tower(const char* name) { return *FindTower(w.world(), name); }
    // Aims at the middle of the tower's collision box. It is worked out again for each call
    // because the box grows and shrinks with the tower's count and the screen point moves with it.
    pa::Vec2 At(const char* name) {
        const Tower& t = tower(name);
        const pa::Vec3 s = pa::Camera::Main(w.world())->WorldToScreenPoint(
            t.transform().TransformPoint(t.Collider()->center()));
        return {s.x, s.y};
    }
    // Draws through the towers in the given order and leaves the button down, so a test can look
    // at the unfinished move, drag further or release it itself. The list must hold at least one
    // name, since front() is read at once.
    void Through(const std::vector<const char*>& towers) {
        mouse.Press(At(towers.front()));
        // A drag to the point already pressed gives the first tower a pointer position of its own
        // before the pointer leaves for the next one.
        mouse.DragTo(At(towers.front()));
        for (std::size_t i = 1; i < towers.size(); ++i)
            mouse.DragTo(At(towers[i]), 8);
    }
};

TEST(TowerRules, AMoveWithOneAttackerHasNoOperatorValue) {
    Board g("Plus", 3, 4, 5);
    g.Through({"A", "O"});
    ASSERT_EQ(g.controller().currentOperatorTower(), &g.tower("O"));
    // One operand gives no result, and -1 stands for that. As soon as B joins, the same call
    // returns 3 + 4 = 7.
    EXPECT_EQ(g.controller().CalculateOpValue(), -1);
    g.mouse.DragTo(g.At("B"), 8);
    EXPECT_EQ(g.controller().CalculateOpValue(), 7);
}

// 3 - 4 is a true result of -1, yet it equals the mark for no value. The label takes it, while the
// operator's count, its expected units and its colour must stay as they were.
TEST(TowerRules, AResultOfMinusOneIsShownButSetsNothingOnTheOperator) {
    Board g("Minus", 3, 4, 5);
    Tower& o = g.tower("O");
    // Count and colour are read before the move, because the test asks for no change and not for
    // particular values.
    const int count = o.UnitsCount();
    const std::string colour = o.PieceParent()
                                   ->child(0)
                                   ->GetComponentInChildren<pa::MeshRenderer>()
                                   ->sharedMaterial()
                                   ->path();
    g.Through({"A", "O", "B"});
    EXPECT_EQ(g.controller().opValue(), -1);
    EXPECT_EQ(o.UnitsCount(), count);
    EXPECT_EQ(o.CurrentUnitCount(), 0);
    EXPECT_EQ(o.PieceParent()
                  ->child(0)
                  ->GetComponentInChildren<pa::MeshRenderer>()
                  ->sharedMaterial()
                  ->path(),
              colour);
    g.w.RunFor(1.1f);
    EXPECT_EQ(o.TowerText()->text(), "-1") << "the label still shows the value";
}

// The first visit fixes A to the operator, and the release outside drops the loose line. The
// second visit leaves the operator and comes straight back without a second generator, which moves
// the drawing on to the choice of a target with A as the one attacker.
TEST(TowerRules, LeavingTheOperatorTwiceAttacksWithTheFirstTowerAlone) {
    Board g("Plus", 3, 4, 5);
    g.Through({"A", "O"});
    g.mouse.DragTo(g.At("O") + pa::Vec2(-150, 0), 8);
    g.mouse.Release();
    g.Through({"O"});
    g.mouse.DragTo(g.At("O") + pa::Vec2(-150, 0), 8);
    g.mouse.DragTo(g.At("O"), 8);
    g.mouse.DragTo(g.At("T"), 8);
    g.mouse.Release();
    EXPECT_EQ(g.controller().drawState(), GameController::DrawingState::SelectTarget);
    ASSERT_EQ(g.controller().attackersTower().size(), 1u);
    // A sends one unit each half second, so its three are out after 1.5 seconds. The rest of the
    // time lets them walk to the operator, where a late shot at T would show.
    g.w.RunFor(4.0f);
    EXPECT_EQ(g.tower("A").UnitsCount(), 0) << "A sent its units";
    EXPECT_EQ(g.tower("B").UnitsCount(), 4);
    EXPECT_EQ(g.tower("T").UnitsCount(), 5) << "the operator never fires";
    EXPECT_FALSE(g.tower("O").IsSending());
}

// The refusal has to come while the level is being loaded, as an exception out of Spawn; the line
// after the call is reached only if both towers named A were accepted.
TEST(TowerRules, ALevelWithTwoTowersOfOneNameIsRefused) {
    auto w = MakeWorld();
    try {
        Spawn(w.world(), json::array({{{"template", "templates/towers/Board.json"}},
                                      Generator("A", 1, 3, -3, -3),
                                      Generator("A", 1, 4, 3, -3)}));
        FAIL() << "the level was accepted";
    } catch (const pa::LoadError& e) {
        const std::string what = e.what();
        // Two pieces of the message are checked separately: where the error lies and what it is.
        // The words between them are left open.
        EXPECT_NE(what.find("test fixture: object \"Board\", GameController: two towers"),
                  std::string::npos)
            << what;
        EXPECT_NE(what.find("share a name"), std::string::npos) << what;
    }
}

// A stored level counts from 1 and a build index from 0, so level 2 opens index 1 and level 10
// index 9. Level 11 has no scene of its own and takes the random index handed in.
TEST(TowerRules, NextOpensTheSceneOfTheStoredLevel) {
    constexpr int kScenes = 10;
    constexpr int kRandom = 6;
    EXPECT_EQ(UiController::BuildIndexFor(2, kScenes, kRandom), 1);
    EXPECT_EQ(UiController::BuildIndexFor(10, kScenes, kRandom), 9);
    EXPECT_EQ(UiController::BuildIndexFor(11, kScenes, kRandom), kRandom) << "past the last";
    // With five scenes the last index is 4, so neither level 8's own index 7 nor the random 6
    // exists.
    EXPECT_EQ(UiController::BuildIndexFor(8, 5, kRandom), 4) << "a short build keeps its last";
}

struct SolverCase {
    const char* name;
    BoardSolver::Board board;
    bool canWin;
    std::vector<BoardSolver::Move> winning; // the first moves that still win
};

class Solver : public ::testing::TestWithParam<SolverCase> {};

TEST_P(Solver, FindsTheFirstMovesThatStillWin) {
    const SolverCase& c = GetParam();
    const BoardSolver solver(1);
    EXPECT_EQ(solver.CanWin(c.board), c.canWin);
    EXPECT_EQ(solver.WinningMoves(c.board), c.winning);
    const BoardSolver::Plan plan = solver.Fastest(c.board);
    EXPECT_EQ(plan.moves.empty(), !c.canWin);
    if (!plan.moves.empty()) {
        EXPECT_NE(std::find(c.winning.begin(), c.winning.end(), plan.moves.front()),
                  c.winning.end());
        EXPECT_TRUE(solver.Won([&] {
            BoardSolver::Board b = c.board;
            for (const BoardSolver::Move& m : plan.moves)
                b = solver.After(b, m);
            return b;
        }()))
            << "the plan takes every red tower";
    }
}

// Towers as the solver sees them: name, generator, operator, team, count, ground position.
const BoardSolver::Tower kA{"A", true, 0, 1, 2, {-3, -3}};
const BoardSolver::Tower kB{"B", true, 0, 1, 3, {3, -3}};
const BoardSolver::Tower kPlus{"P", false, 1, 0, 0, {-2, 2}};
const BoardSolver::Tower kTimes{"X", false, 3, 2, 0, {2, 2}};
BoardSolver::Tower Red(const char* name, int count, float x) {
    return {name, true, 0, 2, count, {x, 8}};
}

INSTANTIATE_TEST_SUITE_P(
    TowerRules, Solver,
    ::testing::Values(
        // 2 + 3 falls short of 6; 2 x 3 takes it, in either order.
        SolverCase{"OnlyTheProductTakesSix",
                   {kA, kB, kPlus, kTimes, Red("T", 6, 0)},
                   true,
                   {{0, 1, 3, 4}, {1, 0, 3, 4}}},
        SolverCase{"NothingTakesSeven", {kA, kB, kPlus, kTimes, Red("T", 7, 0)}, false, {}},
        // Taking the 5 with 2 + 3 leaves 0 beside C's lone 1; 2 x 3 leaves 1 (1 + 1 takes the
        // 2) or, on the 2, leaves 4 (4 + 1 takes the 5). Every move with C is a dead end.
        SolverCase{
            "ACaptureCanLeaveNoWayOut",
            {kA, kB, {"C", true, 0, 1, 1, {0, -4}}, kPlus, kTimes, Red("L", 5, -3), Red("R", 2, 3)},
            true,
            {{0, 1, 4, 5}, {0, 1, 4, 6}, {1, 0, 4, 5}, {1, 0, 4, 6}}},
        // A neutral generator can never be taken, and an empty red one never entered.
        SolverCase{"ANeutralGeneratorIsNeverWon",
                   {kA, kB, kPlus, {"N", true, 0, 0, 1, {0, 8}}},
                   false,
                   {}},
        SolverCase{"AnEmptyRedGeneratorIsNeverWon", {kA, kB, kPlus, Red("T", 0, 0)}, false, {}}),
    [](const ::testing::TestParamInfo<SolverCase>& i) { return std::string(i.param.name); });

TEST(TowerRules, ABoardTooBigToSearchIsNeverCalledDead) {
    // Twelve towers of 3 and plenty of small red ones, but a red tower no sum can reach: the
    // search runs out of budget before it can prove the board dead, and play goes on.
    BoardSolver::Board board;
    for (int i = 0; i < 12; ++i)
        board.push_back({"G" + std::to_string(i), true, 0, 1, 3 + i % 2, {float(i), 0}});
    board.push_back({"P", false, 1, 0, 0, {0, 4}});
    board.push_back({"X", false, 3, 0, 0, {4, 4}});
    for (int i = 0; i < 10; ++i)
        board.push_back({"R" + std::to_string(i), true, 0, 2, 1 + i % 3, {float(i), 9}});
    board.push_back({"Huge", true, 0, 2, 1000000, {0, 12}});
    EXPECT_TRUE(BoardSolver(1).CanWin(board));
    board.back().count = 0; // an empty red tower cannot be entered: still no way to win
    EXPECT_TRUE(BoardSolver(1).CanWin(board));
}

TEST(TowerRules, AMoveTakesTheSendingAndTheWalksAndEndsOnAPoll) {
    // 2 and 3 units, one each half second, 1.5 s of walking each way beyond the boxes; the
    // operator sends 6 and the poll comes on the next whole second.
    const BoardSolver::Board board{{"A", true, 0, 1, 2, {-7.5f - 1.35f, 0}},
                                   {"B", true, 0, 1, 3, {0, -7.5f - 1.35f}},
                                   {"X", false, 3, 0, 0, {0, 0}},
                                   {"T", true, 0, 2, 6, {0, 7.5f + 1.35f}}};
    // max(1.0 + 1.5, 1.5 + 1.5) + 3.0 + 1.5 = 7.5, polled at 8.
    EXPECT_FLOAT_EQ(BoardSolver::MoveSeconds(board, {0, 1, 2, 3}), 8.0f);
}

} // namespace
