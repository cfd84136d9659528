#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/InputEvent.h"
#include "games/common/Bot.h"

namespace pa {
class Button;
}

class StackShift;
class PrototypeMenu;

/// Plays the prototypes through input alone: walks the stacks forward through every arrangement
/// and back, mostly with D and A and every third step with a finger swipe, then presses Next; on
/// a scene without stacks it looks for a while and presses Next again.
class PrototypesBot : public pa::games::Bot {
public:
    /// Frames between the end of one step and the next press, like a person's reaction.
    static constexpr int kReactionFrames = 30;
    /// Frames the bot looks at a scene without stacks before it moves on.
    static constexpr int kLookFrames = 180;
    /// Steps of one walk there and back (four forward, four back).
    static constexpr int kRoundTrip = 8;
    /// Horizontal finger travel of a swipe, in pixels.
    static constexpr float kSwipePixels = 200.0f;

    void BeforeFrame(pa::World& world) override;

private:
    static constexpr int kFinger = 5;

    void Feed(pa::World& world, pa::InputEvent::Kind kind, pa::Vec2 at = pa::Vec2(0.0f),
              pa::Key key = pa::Key::Unknown);
    void Shift(pa::World& world, const StackShift& shift);
    void TapButton(pa::World& world, const pa::Button& button);

    // The scene the counters below belong to (a Ref: a new scene's menu may reuse the address).
    pa::Ref<PrototypeMenu> m_menu;
    int m_wait = kReactionFrames;
    int m_steps = 0;
    pa::Key m_keyDown = pa::Key::Unknown;
    bool m_mouseDown = false;
    int m_swipe = 0; // frames left of a swipe in progress (move, then lift)
    pa::Vec2 m_finger{0.0f};
};
