// The tables that decide a move: the operator arithmetic, the result of a move with too few
// choices, the level's rules on tower names, and the bot's choice of a winning move.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Serialization.h"
#include "engine/input/Camera.h"
#include "engine/visual/TextLabel.h"
#include "games/towers/GameController.h"
#include "games/towers/Tower.h"
#include "games/towers/UiController.h"
#include "games/towers/bot/TowersBot.h"
#include "tests/games/towers/TowersKit.h"
#include "tests/support/InputDriver.h"

#include <climits>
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

// The rows at 999 x 1000 and 1000 x 1000 pin the boundary: a square already counts as lying on its
// side. From there the width has no further effect, since 1:1 and 16:9 both turn 60 into 73.7805,
// twice 36.89. For 40 degrees, tan(20) x 1.3 gives 25.32, doubled to 50.64.
TEST(TowerRules, TheFieldOfViewWidensOnlyOnItsSide) {
    struct Case {
        float width, height, upright, fov;
    };
    // On its side the tangent of the half angle grows by 1.3: tan(30) x 1.3 = tan(36.89).
    for (const Case& c : {Case{1080, 1920, 60, 60}, Case{1536, 2048, 60, 60},
                          Case{999, 1000, 50, 50}, Case{1000, 1000, 60, 73.7805f},
                          Case{1920, 1080, 60, 73.7805f}, Case{2520, 1080, 40, 50.6434f}}) {
        EXPECT_NEAR(GameController::FieldOfViewFor(c.width / c.height, c.upright), c.fov, 1e-3f)
            << c.width << " x " << c.height;
    }
}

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

// The move is returned as positions in the board list: 3 is X, the multiplier, and 4 is T.
// Choosing P would be wrong because 5 units cannot bring down 6, while exactly 6 are enough.
TEST(TowerRules, TheBotChoosesTheOnlyWinningMove) {
    using View = TowersBot::TowerView;
    // 2 + 3 falls short of 6; 2 x 3 takes it.
    const std::vector<View> board{{"A", true, 0, 1, 2},
                                  {"B", true, 0, 1, 3},
                                  {"P", false, 1, 0, 0},
                                  {"X", false, 3, 0, 0},
                                  {"T", true, 0, 2, 6}};
    TowersBot::Move m;
    ASSERT_TRUE(TowersBot::PlanFirstMove(board, 1, m));
    EXPECT_EQ(m.o, 3);
    EXPECT_EQ(m.t, 4);
    // With the target out of reach there is no plan.
    std::vector<View> hopeless = board;
    // The best result on this board is 2 x 3 = 6, so one more unit on the target removes the last
    // winning move.
    hopeless[4].count = 7;
    EXPECT_FALSE(TowersBot::PlanFirstMove(hopeless, 1, m));
}

} // namespace
