/*
 * Searches the course of a level on plain copies of its towers, without touching the live ones.
 * Read copies the world into a board, and a move names its towers by their index there, so the
 * order must stay the same through a search. CapturingMoves lists what can be played, After plays
 * one move on a copy and Won ends a branch; Winnable and Best recurse over these three. Winnable
 * stops at the first win and remembers dead boards, while Best goes on to compare the seconds of
 * the orders it finds. Results come from GameController::Apply, so search and play share one
 * arithmetic.
 */
#include "games/towers/BoardSolver.h"

#include "engine/core/World.h"
#include "games/towers/GameController.h"
#include "games/towers/Tower.h"
#include "games/towers/Unit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Captures and emptied generators always go to this team, and sent operators to the neutral one.
constexpr int kCaptureTeam = 1;
constexpr int kEnemyTeam = 2;
constexpr int kNeutralTeam = 0;
// Every move captures a foreign generator, so no order of moves is longer than a board's
// towers; the limit only guards against a board that is not a level.
constexpr int kMaxDepth = 64;

// Towers closer together than the meeting distance cost no time; without the clamp their walk
// would be negative and shorten the move.
float Walk(const BoardSolver::Tower& from, const BoardSolver::Tower& to) {
    const float d = glm::distance(from.at, to.at) - BoardSolver::kMeetDistance;
    return std::max(d, 0.0f) / Unit::kWalkSpeed;
}
} // namespace

BoardSolver::Board BoardSolver::Read(pa::World& world) {
    Board board;
    for (const ::Tower* t : world.FindAll<::Tower>()) {
        const pa::Vec3 p = t->transform().position();
        board.push_back({t->object().name(), t->TowerType() == ::Tower::TYPE::Generator,
                         static_cast<int>(t->TowerOperatorType()), t->Team(), t->UnitsCount(),
                         pa::Vec2(p.x, p.z)});
    }
    return board;
}

bool BoardSolver::Own(const Tower& t) const {
    return t.generator && t.team == m_team && t.count > 0;
}

// Both orders of a pair are tried, because subtraction and division depend on it: with 8 and 3
// units, 8 - 3 = 5 takes a tower of 5, but 3 - 8 = -5 takes nothing.
std::vector<BoardSolver::Move> BoardSolver::CapturingMoves(const Board& board) const {
    std::vector<Move> moves;
    const int n = static_cast<int>(board.size());
    for (int a = 0; a < n; ++a) {
        if (!Own(board[a])) continue;
        for (int b = 0; b < n; ++b) {
            if (b == a || !Own(board[b])) continue;
            for (int o = 0; o < n; ++o) {
                if (board[o].generator || board[o].team == m_team) continue;
                const int r = GameController::Apply(board[o].op, board[a].count, board[b].count);
                for (int t = 0; t < n; ++t) {
                    const Tower& target = board[t];
                    // Only team 2 loses units to arrivals; an empty one cannot be entered.
                    if (!target.generator || target.team == m_team || target.team != kEnemyTeam ||
                        target.count <= 0 || r < target.count)
                        continue;
                    moves.push_back({a, b, o, t});
                }
            }
        }
    }
    return moves;
}

BoardSolver::Board BoardSolver::After(const Board& board, const Move& m) const {
    Board next = board;
    // Counts are read from board, since those in next are zeroed below.
    const int r = GameController::Apply(board[m.o].op, board[m.a].count, board[m.b].count);
    next[m.a].team = next[m.b].team = kCaptureTeam;
    next[m.a].count = next[m.b].count = 0;
    next[m.o].team = kNeutralTeam;
    next[m.o].count = 0;
    next[m.t].team = kCaptureTeam;
    // An exact hit leaves 0: a result of 5 on a tower of 5 changes its team, but Own then refuses
    // it as an attacker.
    next[m.t].count = r - board[m.t].count;
    return next;
}

// A neutral generator also keeps a board from being won for team 1, although CapturingMoves offers
// no move against it.
bool BoardSolver::Won(const Board& board) const {
    return std::none_of(board.begin(), board.end(),
                        [this](const Tower& t) { return t.generator && t.team != m_team; });
}

// Team and count are enough to tell boards of one search apart, since After changes nothing else
// and keeps the order of the towers.
std::vector<int> BoardSolver::Key(const Board& board) {
    std::vector<int> key;
    key.reserve(board.size() * 2);
    for (const Tower& t : board) {
        key.push_back(t.team);
        key.push_back(t.count);
    }
    return key;
}

bool BoardSolver::Winnable(const Board& board, int depth, Search& search) const {
    if (Won(board)) return true;
    // Out of budget nothing is proven: the board counts as one with a way out.
    if (--search.budget < 0) return true;
    if (depth >= kMaxDepth) return false;
    std::vector<int> key = Key(board);
    if (search.dead.count(key)) return false;
    for (const Move& m : CapturingMoves(board)) {
        if (Winnable(After(board, m), depth + 1, search)) return true;
    }
    // Reached when every capturing move has failed. An exhausted budget returns true up the whole
    // chain, so it never marks a board dead.
    search.dead.insert(std::move(key));
    return false;
}

bool BoardSolver::CanWin(const Board& board) const {
    Search search;
    return Winnable(board, 0, search);
}

// One Search serves all first moves, so they share the dead boards and the budget; once that is
// spent, the remaining moves count as winning.
std::vector<BoardSolver::Move> BoardSolver::WinningMoves(const Board& board) const {
    std::vector<Move> out;
    Search search;
    for (const Move& m : CapturingMoves(board)) {
        if (Winnable(After(board, m), 1, search)) out.push_back(m);
    }
    return out;
}

float BoardSolver::Best(const Board& board, std::vector<Move>& plan, int depth,
                        Search& search) const {
    constexpr float kNone = std::numeric_limits<float>::infinity();
    plan.clear();
    if (Won(board)) return 0.0f;
    if (--search.budget < 0 || depth >= kMaxDepth) return kNone;
    float best = kNone;
    std::vector<Move> rest;
    for (const Move& m : CapturingMoves(board)) {
        // A dead end returns infinity, which stays infinite in the sum and fails the comparison,
        // so it never enters the plan. The call also refills rest, which is why a better plan
        // copies it at once.
        const float s = MoveSeconds(board, m) + Best(After(board, m), rest, depth + 1, search);
        if (s < best) {
            best = s;
            plan.assign(1, m);
            plan.insert(plan.end(), rest.begin(), rest.end());
        }
    }
    return best;
}

BoardSolver::Plan BoardSolver::Fastest(const Board& board) const {
    Plan plan;
    Search search;
    const float s = Best(board, plan.moves, 0, search);
    // Without a winning order the time is infinite, and callers get 0 seconds with an empty plan
    // instead.
    plan.seconds = plan.moves.empty() && !Won(board) ? 0.0f : s;
    return plan;
}

float BoardSolver::MoveSeconds(const Board& board, const Move& m) {
    const Tower &a = board[m.a], &b = board[m.b], &o = board[m.o], &t = board[m.t];
    const int r = GameController::Apply(o.op, a.count, b.count);
    // The operator fires when the last unit of both attackers has arrived.
    const float gathered = std::max(::Tower::kSendInterval * a.count + Walk(a, o),
                                    ::Tower::kSendInterval * b.count + Walk(b, o));
    // The operator sends its r units one interval apart, so the last one sets the arrival.
    const float arrived = gathered + ::Tower::kSendInterval * r + Walk(o, t);
    // The controller looks at the target once a second from the moment it was chosen.
    return std::ceil(arrived / GameController::kCapturePoll) * GameController::kCapturePoll;
}
