#pragma once

#include "engine/core/Math.h"
#include "games/common/Bot.h"

#include <deque>

namespace pa {
class World;
}

namespace Gustorb {

class Enemy;
class GM;

/// Plays the shooter with the mouse alone (the mouse stands in for a finger): taps Start, then
/// presses, slides the player under the nearest living enemy no ball is on its way to, holds
/// until the ball's power covers that enemy's column, and lets go. On a result panel it waits a
/// moment and presses its button.
class ShooterBot : public pa::games::Bot {
public:
    /// Power the bot puffs beyond the health in the column, for enemies spawning meanwhile.
    static constexpr int kSparePower = 8;
    /// Seconds the bot waits on a result panel before pressing its button.
    static constexpr float kResultPause = 1.5f;

    /// Feeds the next mouse event of what it is doing, or decides what to do next.
    void BeforeFrame(pa::World& world) override;

private:
    enum class Kind { Move, Down, Up };
    struct Step {
        pa::Vec2 at;
        Kind kind;
    };
    void Tap(const pa::Vec2& at);
    void Aim(pa::World& world, GM& gm);
    void Send(pa::World& world, const Step& step);
    const Enemy* ChooseTarget(const GM& gm) const;
    int ColumnHealth(const GM& gm, float x) const;

    std::deque<Step> m_steps;
    bool m_holding = false;
    pa::Vec2 m_at{0.0f};
    float m_resultSince = -1.0f;
};

} // namespace Gustorb
