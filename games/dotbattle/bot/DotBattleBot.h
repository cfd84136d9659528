#pragma once

#include "engine/core/Math.h"
#include "games/common/Bot.h"
#include "games/common/PointerSteps.h"

#include <vector>

namespace pa {
class World;
struct InputEvent;
} // namespace pa

namespace Mathc3 {
class Board;
class DotHolder;
} // namespace Mathc3

namespace Mathc3 {

/// Plays the player's side of a dot battle with the mouse alone: taps Play, draws the chains it
/// finds on the player's grid (short ones, which make the most fighters), and after the result
/// taps Continue or Try again.
class DotBattleBot : public pa::games::Bot {
public:
    /// Longest chain the bot draws; four dots make four fighters, five would make one.
    static constexpr int kChainLength = 4;
    /// Seconds the bot waits on a result panel before pressing its button.
    static constexpr float kResultPause = 1.5f;

    /// Taps Play, draws the chains it finds, and presses the result panel's button.
    void BeforeFrame(pa::World& world) override;

    /// A longest chain of settled dots of one colour on board, searched no further than longest
    /// dots (empty when the board has no settled dot).
    static std::vector<DotHolder*> FindChain(const Board& board, int longest);

private:
    using Steps = pa::games::PointerSteps;
    void Tap(const pa::Vec2& at);
    void Draw(pa::World& world, const std::vector<DotHolder*>& chain);
    static void Extend(std::vector<DotHolder*>& path, std::vector<DotHolder*>& best, int longest);
    static bool Settled(const DotHolder& cell);

    Steps m_steps;
    float m_resultSince = -1.0f;
    float m_nextLook = 0.0f;
};

} // namespace Mathc3
