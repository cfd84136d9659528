/*
 * Turns pointer and key gestures into raw input events for a world and steps frames so that the
 * game reacts to them. Feed only queues the event and records the position; the public actions add
 * the frame. Later drags and releases start from that recorded position, so a gesture begins with
 * Press.
 */
#include "tests/support/InputDriver.h"

#include <cmath>

namespace pa::test {

InputDriver::InputDriver(TestWorld& world, Source source, int finger)
    : InputDriver(world.world(), source, finger) {}

InputDriver::InputDriver(World& world, Source source, int finger)
    : m_world(world), m_source(source), m_finger(finger) {}

Input& InputDriver::input() {
    return m_world.Service<Input>();
}

void InputDriver::Feed(InputEvent::Kind kind, Vec2 p) {
    InputEvent e;
    e.kind = kind;
    e.touchId = m_finger;
    e.x = p.x;
    e.y = p.y;
    input().Feed(e);
    m_position = p;
}

void InputDriver::MoveTo(Vec2 p) {
    if (m_source == Source::Mouse) Feed(InputEvent::Kind::MouseMove, p);
    Frame();
}

void InputDriver::Press(Vec2 p) {
    if (m_source == Source::Mouse) {
        Feed(InputEvent::Kind::MouseMove, p);
        Feed(InputEvent::Kind::MouseDown, p);
    } else {
        Feed(InputEvent::Kind::TouchDown, p);
    }
    Frame();
}

void InputDriver::DragTo(Vec2 p, int frames) {
    // Copied first because Feed moves m_position at every step. The last fraction is 1, so the
    // drag ends on p.
    const Vec2 from = m_position;
    for (int i = 1; i <= frames; ++i) {
        const Vec2 at = from + (p - from) * (static_cast<float>(i) / static_cast<float>(frames));
        Feed(m_source == Source::Mouse ? InputEvent::Kind::MouseMove : InputEvent::Kind::TouchMove,
             at);
        Frame();
    }
}

void InputDriver::Release() {
    Feed(m_source == Source::Mouse ? InputEvent::Kind::MouseUp : InputEvent::Kind::TouchUp,
         m_position);
    Frame();
}

void InputDriver::Tap(Vec2 p) {
    Press(p);
    Release();
}

void InputDriver::Drag(const std::vector<Vec2>& path, int framesPerLeg) {
    // An empty path does nothing, not even step a frame; a single point amounts to a tap.
    if (path.empty()) return;
    Press(path.front());
    for (std::size_t i = 1; i < path.size(); ++i)
        DragTo(path[i], framesPerLeg);
    Release();
}

void InputDriver::KeyDown(Key key) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.key = key;
    input().Feed(e);
    Frame();
}

void InputDriver::KeyUp(Key key) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyUp;
    e.key = key;
    input().Feed(e);
    Frame();
}

void InputDriver::HoldKey(Key key, float seconds) {
    KeyDown(key);
    // KeyDown has already stepped one of the frames, hence the minus 1: a hold of 30 frames loops
    // 29 times. Even 0 seconds holds the key for that one frame.
    const int frames = static_cast<int>(std::lround(seconds / TestWorld::kFrame)) - 1;
    for (int i = 0; i < frames; ++i)
        Frame();
    KeyUp(key);
}

} // namespace pa::test
