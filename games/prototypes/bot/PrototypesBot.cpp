/*
 * Plays by sending at most one gesture stage per frame. BeforeFrame first finishes whatever is
 * held (key, mouse button, then finger) and returns, so a press and its release fall in different
 * frames. With nothing held it waits out the reaction time, then hands over to Shift while steps
 * remain, or to TapButton. The step counter starts again when a different menu object shows that
 * the scene has changed.
 */
#include "games/prototypes/bot/PrototypesBot.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "games/common/BotInput.h"
#include "games/prototypes/PrototypeMenu.h"
#include "games/prototypes/StackShift.h"

namespace {
using Kind = pa::InputEvent::Kind;
// Has to match the last state in StackShift.cpp, which keeps its own constant.
constexpr int kLastState = 4;
} // namespace

void PrototypesBot::Feed(pa::World& world, Kind kind, pa::Vec2 at, pa::Key key) {
    pa::games::FeedInput(world, kind, at, key, kFinger);
}

void PrototypesBot::BeforeFrame(pa::World& world) {
    // What was pressed last frame is let go first.
    if (m_keyDown != pa::Key::Unknown) {
        Feed(world, Kind::KeyUp, {}, m_keyDown);
        m_keyDown = pa::Key::Unknown;
        return;
    }
    if (m_mouseDown) {
        Feed(world, Kind::MouseUp, world.Service<pa::Input>().mousePosition());
        m_mouseDown = false;
        return;
    }
    if (m_swipe > 0) {
        // Counts 2, then 1: the finger moves to its end point in one frame and lifts there in the
        // next.
        Feed(world, m_swipe == 2 ? Kind::TouchMove : Kind::TouchUp, m_finger);
        --m_swipe;
        return;
    }
    PrototypeMenu* menu = world.FindFirst<PrototypeMenu>();
    if (!menu) return;
    if (m_menu.get() != menu) { // a new scene: start over
        m_menu = menu;
        m_steps = 0;
        m_wait = kReactionFrames;
    }
    // The pause test comes first, so the wait does not run down while the world is paused.
    if (world.paused() || m_wait-- > 0) return;
    const StackShift* shift = world.FindFirst<StackShift>();
    if (shift && m_steps < kRoundTrip) {
        Shift(world, *shift);
        return;
    }
    // Without stacks the step counter counts frames instead, up to kLookFrames.
    if (!shift && m_steps++ < kLookFrames) return;
    if (menu->nextButton) TapButton(world, *menu->nextButton);
    // If the press has no effect, the bot tries again after another reaction time.
    m_wait = kReactionFrames;
}

void PrototypesBot::Shift(pa::World& world, const StackShift& shift) {
    // A step is still running; restarting the wait here makes the reaction time count from its
    // end.
    if (!shift.m_canSwipe) {
        m_wait = kReactionFrames;
        return;
    }
    // Forward to the last arrangement, then back to the first.
    const bool forward = m_steps < kRoundTrip / 2 && shift.state < kLastState;
    ++m_steps;
    // Counted after the increment, so steps 3 and 6 are swipes. From state 0 the walk is D, D,
    // swipe right, D, A, swipe left, A, A.
    if (m_steps % 3 != 0) {
        m_keyDown = forward ? pa::Key::D : pa::Key::A;
        Feed(world, Kind::KeyDown, {}, m_keyDown);
        return;
    }
    const pa::Input& input = world.Service<pa::Input>();
    const pa::Vec2 centre(static_cast<float>(input.screenWidth()) * 0.5f,
                          static_cast<float>(input.screenHeight()) * 0.5f);
    // Half the travel, signed: forward goes from 100 pixels left of the centre to 100 right of it,
    // and back the other way, well over StackShift's 60 pixel minimum.
    const float half = kSwipePixels * 0.5f * (forward ? 1.0f : -1.0f);
    Feed(world, Kind::TouchDown, {centre.x - half, centre.y});
    m_finger = {centre.x + half, centre.y};
    m_swipe = 2;
}

void PrototypesBot::TapButton(pa::World& world, const pa::Button& button) {
    if (!pa::games::IsPressable(&button)) return;
    const pa::Vec2 at = pa::games::ScreenCentreOf(&button);
    Feed(world, Kind::MouseMove, at);
    Feed(world, Kind::MouseDown, at);
    m_mouseDown = true;
}
