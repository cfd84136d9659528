#pragma once

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"

#include <cstddef>
#include <deque>

namespace pa::games {

/// The mouse moves, presses and releases a bot has planned, fed one a frame so that its taps and
/// drags reach the game as a person's would, through the real input path.
class PointerSteps {
public:
    enum class Kind { Move, Down, Up };

    /// Plans one step at a screen point.
    void Push(const Vec2& at, Kind kind) { m_steps.push_back({at, kind}); }
    /// Plans a tap: move, press and release at one point, a frame each.
    void Tap(const Vec2& at) {
        Push(at, Kind::Move);
        Push(at, Kind::Down);
        Push(at, Kind::Up);
    }
    /// True when nothing is planned.
    bool empty() const { return m_steps.empty(); }
    /// Number of steps still planned (one frame each).
    std::size_t size() const { return m_steps.size(); }
    /// Feeds the oldest planned step to input; false when none was planned.
    bool FeedNext(Input& input) {
        if (m_steps.empty()) return false;
        const Step s = m_steps.front();
        m_steps.pop_front();
        InputEvent e;
        e.x = s.at.x;
        e.y = s.at.y;
        e.kind = s.kind == Kind::Down ? InputEvent::Kind::MouseDown
                 : s.kind == Kind::Up ? InputEvent::Kind::MouseUp
                                      : InputEvent::Kind::MouseMove;
        input.Feed(e);
        return true;
    }

private:
    struct Step {
        Vec2 at;
        Kind kind;
    };
    std::deque<Step> m_steps;
};

} // namespace pa::games
