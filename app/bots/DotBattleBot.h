#pragma once

#include "app/Bot.h"
#include "engine/core/Math.h"

#include <deque>
#include <vector>

namespace pa {
class World;
struct InputEvent;
} // namespace pa

namespace Mathc3 {
class Board;
class DotHolder;
} // namespace Mathc3

namespace pa::app {

/// Plays the player's side of a dot battle with the mouse alone: taps Play, draws the chains it
/// finds on the player's grid (short ones, which make the most fighters), and after the result
/// taps Continue or Try again.
class DotBattleBot : public Bot {
public:
    /// Longest chain the bot draws; four dots make four fighters, five would make one.
    static constexpr int kChainLength = 4;
    /// Seconds the bot waits on a result panel before pressing its button.
    static constexpr float kResultPause = 1.5f;

    /// Taps Play, draws the chains it finds, and presses the result panel's button.
    void BeforeFrame(World& world) override;

private:
    struct Step {
        Vec2 at;
        enum class Kind { Move, Down, Up } kind;
    };
    void Tap(const Vec2& at);
    void Draw(World& world, const std::vector<Mathc3::DotHolder*>& chain);
    std::vector<Mathc3::DotHolder*> FindChain(const Mathc3::Board& board) const;
    void Extend(std::vector<Mathc3::DotHolder*>& path, std::vector<Mathc3::DotHolder*>& best) const;
    static bool Settled(const Mathc3::DotHolder& cell);

    std::deque<Step> m_steps;
    float m_resultSince = -1.0f;
    float m_nextLook = 0.0f;
};

} // namespace pa::app
