#pragma once

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "tests/support/TestWorld.h"

#include <vector>

namespace pa::test {

/// Drives a test world through the real input path: every action feeds raw events to Input and
/// steps one frame, so Input, the pointer events and the games see them as from the platform.
class InputDriver {
public:
    enum class Source { Mouse, Touch };

    explicit InputDriver(TestWorld& world, Source source = Source::Mouse, int finger = 1);
    /// Drives a world opened elsewhere (a program session), one fixed frame per step.
    explicit InputDriver(World& world, Source source = Source::Mouse, int finger = 1);

    /// The world's Input service.
    Input& input();
    /// Moves the pointer to p (the mouse hovers; a lifted finger has nothing to move) and steps.
    void MoveTo(Vec2 p);
    /// Presses at p and steps.
    void Press(Vec2 p);
    /// While pressed, moves to p in frames equal steps, one frame each.
    void DragTo(Vec2 p, int frames = 1);
    /// Releases where the pointer is and steps.
    void Release();
    /// Presses at p, steps, releases, steps.
    void Tap(Vec2 p);
    /// Presses at the first point, drags through the others (framesPerLeg frames each), releases.
    void Drag(const std::vector<Vec2>& path, int framesPerLeg = 1);
    /// Presses key and steps.
    void KeyDown(Key key);
    /// Releases key and steps.
    void KeyUp(Key key);
    /// Holds key for seconds of frames, then releases it.
    void HoldKey(Key key, float seconds);

private:
    void Feed(InputEvent::Kind kind, Vec2 p);
    void Frame() { m_world.Step(TestWorld::kFrame); }

    World& m_world;
    Source m_source;
    int m_finger;
    Vec2 m_position{0.0f};
};

} // namespace pa::test
