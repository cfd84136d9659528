#pragma once

#include "engine/core/Math.h"
#include "games/common/Bot.h"
#include "games/common/PointerSteps.h"

#include <string>
#include <vector>

namespace pa {
class World;
}

class Tower;

/// Plays the tower conquest with the mouse alone: it reads the board, searches for an order of
/// moves that captures every foreign generator, and performs the next move as one continuous
/// drag (press on A, leave it, enter O, leave O, enter B, back through O, enter T), routing the
/// drag around towers it must not touch. On a result panel it presses Next or Try again.
class TowersBot : public pa::games::Bot {
public:
    /// Seconds the bot waits on a result panel before pressing its button.
    static constexpr float kResultPause = 1.5f;
    /// Seconds between two looks at a quiet board.
    static constexpr float kLookEvery = 0.5f;
    /// Frames the pointer takes from one tower to the next.
    static constexpr int kFramesPerLeg = 20;

    /// One tower as the planner sees it.
    struct TowerView {
        std::string name;
        bool generator = true;
        int op = 0;
        int team = 0;
        int count = 0;
    };
    /// A move: indices of the first attacker, the second, the operator and the target.
    struct Move {
        int a = 0, b = 0, o = 0, t = 0;
    };

    /// The first move of an order of moves that wins the board for team, or false when none does.
    static bool PlanFirstMove(const std::vector<TowerView>& board, int team, Move& first);

    /// Presses the result buttons and plays the next planned move.
    void BeforeFrame(pa::World& world) override;

private:
    using Steps = pa::games::PointerSteps;
    void Tap(const pa::Vec2& at);
    void Perform(pa::World& world, const std::vector<Tower*>& towers, const Move& move);
    void Leg(const pa::Vec2& from, const pa::Vec2& to, const std::vector<pa::Vec2>& avoid,
             float radius, int depth);

    Steps m_steps;
    float m_resultSince = -1.0f;
    float m_nextLook = 0.0f;
};
