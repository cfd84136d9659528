#pragma once

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "games/common/Bot.h"

namespace pa {
class Button;
}

namespace Loomrun {

/// Plays the stamp runner through input alone: taps the start button, then steers the runner
/// under the next gate or correct machine ahead, with A / D held for long moves and a finger drag
/// for fine ones; taps Next on the win panel.
class RunnerBot : public pa::games::Bot {
public:
    void BeforeFrame(pa::World& world) override;

private:
    /// Distances (world units) beyond which the keys steer, below which the runner is on target.
    static constexpr float kKeyDistance = 0.8f;
    static constexpr float kOnTarget = 0.08f;
    /// Most finger travel in one frame, in pixels.
    static constexpr float kMaxDragPixels = 24.0f;
    static constexpr int kReactionFrames = 20;
    static constexpr int kFinger = 7;

    void Feed(pa::World& world, pa::InputEvent::Kind kind, pa::Vec2 at = pa::Vec2(0.0f),
              pa::Key key = pa::Key::Unknown);
    bool TapButton(pa::World& world, const pa::Button* button);
    void HoldKey(pa::World& world, pa::Key key);
    void Steer(pa::World& world);

    bool m_mouseDown = false;
    bool m_fingerDown = false;
    pa::Key m_heldKey = pa::Key::Unknown;
    int m_wait = kReactionFrames;
    pa::Vec2 m_finger{0.0f};
};

} // namespace Loomrun
