#pragma once

#include "engine/core/Math.h"

#include <set>
#include <string>
#include <vector>

namespace pa {
class World;
}

/// The tower conquest's board reduced to what decides it, and a search over its moves. A move
/// takes two non-empty own generators, a foreign operator and a foreign generator of team 2; it
/// captures the target when the operator's result reaches the target's count. A move that does
/// not capture ends the level (its units never all come home), so only capturing moves are
/// searched. The same search serves the bot, the controller's test for a board without a way
/// out, and the level checks.
class BoardSolver {
public:
    /// One tower as the search sees it.
    struct Tower {
        std::string name;
        bool generator = true;
        int op = 0;
        int team = 0;
        int count = 0;
        /// Position on the ground (x, z), for the time a move takes.
        pa::Vec2 at{0.0f};
    };
    using Board = std::vector<Tower>;
    /// A move: indices of the first attacker, the second, the operator and the target.
    struct Move {
        int a = 0, b = 0, o = 0, t = 0;
        bool operator==(const Move&) const = default;
    };
    /// The fastest order of moves that wins, and its seconds of waiting.
    struct Plan {
        std::vector<Move> moves;
        float seconds = 0.0f;
    };

    /// Distance from a tower's centre at which a walking unit meets the tower's box (half the
    /// box and half the unit).
    static constexpr float kMeetDistance = 1.35f;

    /// The board of the world's towers, in the order the world finds them.
    static Board Read(pa::World& world);

    /// Searches for team, the player's team (captures always produce team 1).
    explicit BoardSolver(int team) : m_team(team) {}

    /// Every move of the board that captures its target.
    std::vector<Move> CapturingMoves(const Board& board) const;
    /// The board once move has run to its end.
    Board After(const Board& board, const Move& move) const;
    /// Whether every generator is the team's.
    bool Won(const Board& board) const;
    /// Boards a search looks at before it gives up: the shipped levels need 120 at most, and a
    /// board the editor makes far bigger still costs the frame of a capture no more than a
    /// tenth of a second.
    static constexpr int kSearchBudget = 5000;

    /// Whether some order of capturing moves still wins the board (also true when the search
    /// gives up: a board is only called dead when that is proven).
    bool CanWin(const Board& board) const;
    /// The first moves after which the board can still be won.
    std::vector<Move> WinningMoves(const Board& board) const;
    /// The winning order of moves with the least waiting, or no moves when none wins (or none
    /// was found within the budget).
    Plan Fastest(const Board& board) const;

    /// Seconds from the choice of the target to the board cleared for the next move, when
    /// every unit walks straight at kWalkSpeed and arrives kMeetDistance short of the centre.
    static float MoveSeconds(const Board& board, const Move& move);

private:
    /// One search's budget and the boards it has proven dead.
    struct Search {
        int budget = kSearchBudget;
        std::set<std::vector<int>> dead;
    };
    static std::vector<int> Key(const Board& board);
    bool Own(const Tower& t) const;
    bool Winnable(const Board& board, int depth, Search& search) const;
    float Best(const Board& board, std::vector<Move>& plan, int depth, Search& search) const;

    int m_team;
};
