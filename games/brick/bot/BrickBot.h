#pragma once

#include "engine/core/Math.h"
#include "games/common/Bot.h"

namespace pa {
class Button;
}

namespace Brick {

/// Plays both brick walls through input alone. On the pixel wall it taps the colour button of the
/// highlighted place at the button's screen position (now and then a wrong one when asked to), and
/// the next or reload button at the result; on the classic wall it drops the sliding brick with
/// Space or a tap whenever it is over a free place, and opens the next house when the roof is on.
class BrickBot : public pa::games::Bot {
public:
    /// A bot that taps a wrong colour for the first wrongPixels drops of every pixel level.
    explicit BrickBot(int wrongPixels = 0) : m_wrongPixels(wrongPixels) {}

    void BeforeFrame(pa::World& world) override;

private:
    /// Frames the bot waits before it acts again, like a person's reaction.
    static constexpr int kReactionFrames = 12;
    static constexpr int kDropReactionFrames = 4;

    void PlayPixel(pa::World& world);
    void PlayClassic(pa::World& world);
    bool TapButton(pa::World& world, pa::Button* button);
    void Tap(pa::World& world, pa::Vec2 at);
    void PressSpace(pa::World& world);

    int m_wrongPixels;
    int m_wrongSoFar = 0;
    int m_drops = 0;
    int m_wait = 0;
    bool m_mouseDown = false;
    bool m_spaceDown = false;
    const void* m_level = nullptr;
};

} // namespace Brick
