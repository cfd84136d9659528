#pragma once

#include "engine/core/Math.h"
#include "games/common/Bot.h"
#include "games/common/PointerSteps.h"
#include "games/towers/BoardSolver.h"

#include <string>
#include <vector>

namespace pa {
class World;
}

class Tower;

/// Plays the tower conquest with the mouse alone: it reads the board, takes the order of moves
/// that wins with the least waiting, and performs the next move as one continuous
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

    /// Presses the result buttons and plays the next planned move.
    void BeforeFrame(pa::World& world) override;

private:
    using Steps = pa::games::PointerSteps;
    void Tap(const pa::Vec2& at);
    void Perform(pa::World& world, const std::vector<Tower*>& towers,
                 const BoardSolver::Move& move);
    void Leg(const pa::Vec2& from, const pa::Vec2& to, const std::vector<pa::Vec2>& avoid,
             float radius, int depth);

    Steps m_steps;
    float m_resultSince = -1.0f;
    float m_nextLook = 0.0f;
};
