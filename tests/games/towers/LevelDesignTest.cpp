// The shipped boards as level design must leave them: each can be won, no walk between a
// generator and an operator crosses a third tower (it would count the units passing), and the
// fastest winning order of moves, played through the mouse, waits no more than kMaxWaiting, and
// the board fills the shorter side of every screen shape. The per-level figures of the search
// are printed for the level designer.
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UiRect.h"
#include "games/towers/BoardSolver.h"
#include "games/towers/GameController.h"
#include "games/towers/Tower.h"
#include "games/towers/UiController.h"
#include "tests/games/towers/TowersKit.h"
#include "tests/support/HudLayout.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

using towers_test::Level;
using State = GameController::DrawingState;

// Seconds of waiting a perfect game of any level may take: from each move's release until the
// board is cleared for the next, added over the level.
constexpr float kMaxWaiting = 40.0f;
// How far the waiting seen in play may stray from the search's time model.
constexpr float kModelSlack = 1.5f;

std::string Named(const BoardSolver::Board& board, const BoardSolver::Move& m) {
    return board[m.a].name + " " + board[m.o].name + " " + board[m.b].name + " > " +
           board[m.t].name;
}

// Distance of point p from the segment a-b.
float FromSegment(pa::Vec2 p, pa::Vec2 a, pa::Vec2 b) {
    const pa::Vec2 d = b - a;
    const float len2 = glm::dot(d, d);
    const float t = len2 > 0.0f ? glm::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + d * t);
}

class ShippedBoard : public ::testing::TestWithParam<int> {};

TEST_P(ShippedBoard, IsWonInTimeByItsFastestOrderOfMoves) {
    const int level = GetParam();
    Level g("Level" + std::to_string(level), level);
    const BoardSolver solver(1);
    const BoardSolver::Board board = BoardSolver::Read(g.world());

    for (const BoardSolver::Tower& from : board) {
        if (!from.generator) continue;
        for (const BoardSolver::Tower& op : board) {
            if (op.generator) continue;
            for (const BoardSolver::Tower& other : board) {
                if (&other == &from || &other == &op) continue;
                EXPECT_GT(FromSegment(other.at, from.at, op.at), BoardSolver::kMeetDistance)
                    << "units between " << from.name << " and " << op.name << " cross "
                    << other.name;
            }
        }
    }

    const auto winning = solver.WinningMoves(board);
    const BoardSolver::Plan plan = solver.Fastest(board);
    ASSERT_FALSE(plan.moves.empty()) << "no order of moves wins the board";
    std::string order;
    BoardSolver::Board b = board;
    for (const BoardSolver::Move& m : plan.moves) {
        order += (order.empty() ? "" : ", ") + Named(b, m);
        b = solver.After(b, m);
    }
    // Every first move the selection allows: two own generators, a foreign operator, a target.
    int possible = 0;
    for (const BoardSolver::Tower& a : board)
        for (const BoardSolver::Tower& b : board)
            for (const BoardSolver::Tower& o : board)
                for (const BoardSolver::Tower& t : board)
                    possible += &a != &b && a.generator && b.generator && a.team == 1 &&
                                b.team == 1 && a.count > 0 && b.count > 0 && !o.generator &&
                                o.team != 1 && t.generator && t.team != 1;
    std::printf("Level%d: %d first moves, %zu capture, %zu still win; perfect game %.0f s: %s\n",
                level, possible, solver.CapturingMoves(board).size(), winning.size(), plan.seconds,
                order.c_str());
    EXPECT_LE(plan.seconds, kMaxWaiting);

    // The same order played through the mouse.
    float waited = 0.0f;
    b = board;
    for (const BoardSolver::Move& m : plan.moves) {
        g.Move(b[m.a].name, b[m.o].name, b[m.b].name, b[m.t].name);
        ASSERT_EQ(g.controller()->drawState(), State::SelectTarget) << Named(b, m);
        const float released = g.world().time().time;
        ASSERT_TRUE(g.RunUntil(
            [&] {
                return g.controller()->drawState() == State::SelectFirstTower ||
                       g.controller()->levelEnded();
            },
            kMaxWaiting))
            << Named(b, m);
        waited += g.world().time().time - released;
        b = solver.After(b, m);
    }
    EXPECT_TRUE(g.world().log().Contains("WIN"));
    ASSERT_TRUE(g.RunUntil([&] { return Level::Shown(g.hud()->winPanel()); }, 3.0f));
    EXPECT_FALSE(Level::Shown(g.hud()->losePanel()));
    EXPECT_NEAR(waited, plan.seconds, kModelSlack);
    EXPECT_LE(waited, kMaxWaiting);
}

// The screen rectangle the towers' pointer volumes (stacks and labels) cover.
pa::UiRect BoardOnScreen(Level& g) {
    pa::UiRect r{pa::Vec2(1e9f), pa::Vec2(-1e9f)};
    for (const Tower* t : g.world().FindAll<Tower>()) {
        const pa::BoxCollider* box = t->PointerVolume();
        for (int corner = 0; corner < 8; ++corner) {
            const pa::Vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                (corner & 4) ? 0.5f : -0.5f);
            const pa::Vec2 s =
                g.ScreenOfPoint(t->transform().TransformPoint(box->center() + sign * box->size()));
            r.min = glm::min(r.min, s);
            r.max = glm::max(r.max, s);
        }
    }
    return r;
}

TEST_P(ShippedBoard, FillsTheShorterSideOfEveryScreen) {
    // The HUD's bands (the level and coin badges above, the hint below) take up to a third of a
    // screen's height; the board takes what they leave, and on a screen on its side or a wide
    // upright one that height is the shorter side.
    constexpr float kShareOfShortSide = 0.62f;
    const int level = GetParam();
    Level g("Level" + std::to_string(level), level);
    for (const pa::test::ScreenShape& screen : pa::test::HudScreens()) {
        g.world().Service<pa::Input>().SetScreenSize(static_cast<int>(screen.size.x),
                                                     static_cast<int>(screen.size.y));
        g.Frame();
        const pa::UiRect board = BoardOnScreen(g);
        const bool upright = screen.size.y > screen.size.x;
        const float span = upright ? board.size().x : board.size().y;
        EXPECT_GE(span, kShareOfShortSide * std::min(screen.size.x, screen.size.y))
            << screen.name << ": the board spans " << span << " px";
        EXPECT_GE(board.min.x, 0.0f) << screen.name;
        EXPECT_GE(board.min.y, 0.0f) << screen.name;
        EXPECT_LE(board.max.x, screen.size.x) << screen.name;
        EXPECT_LE(board.max.y, screen.size.y) << screen.name;
    }
}

INSTANTIATE_TEST_SUITE_P(TowerLevels, ShippedBoard, ::testing::Range(1, 11));

} // namespace
