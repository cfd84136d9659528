/*
 * Turns raw input events into per-frame key, mouse, touch and pointer state. Feed only queues;
 * OnInputPhase clears last frame's edges, ages the touches, then passes each queued event to the
 * observer and to Apply, so events take effect there and not when fed. Touch bookkeeping lives in
 * m_records, and readers see the copy in m_touches made at the end of the phase. The pointer
 * merges both devices: it follows the primary finger while there is one, and the mouse otherwise.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace pa {

namespace {
// The finger the mouse stands in for when mouse-as-touch is on.
constexpr int kMouseFinger = 0;

std::size_t KeyIndex(Key key) {
    return static_cast<std::size_t>(key);
}
} // namespace

Input::Input(World& world) : WorldService(world, kOrder) {}

void Input::Feed(const InputEvent& event) {
    m_queue.push_back(event);
}

void Input::SetObserver(std::function<void(const InputEvent&)> observer) {
    m_observer = std::move(observer);
}

bool Input::GetKey(Key key) const {
    return KeyIndex(key) < kKeys && m_keyHeld[KeyIndex(key)];
}

bool Input::GetKeyDown(Key key) const {
    return KeyIndex(key) < kKeys && m_keyDown[KeyIndex(key)];
}

bool Input::GetKeyUp(Key key) const {
    return KeyIndex(key) < kKeys && m_keyUp[KeyIndex(key)];
}

bool Input::GetMouseButton(int button) const {
    return button >= 0 && button < kButtons && m_buttonHeld[static_cast<std::size_t>(button)];
}

bool Input::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kButtons && m_buttonDown[static_cast<std::size_t>(button)];
}

bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kButtons && m_buttonUp[static_cast<std::size_t>(button)];
}

const Touch& Input::GetTouch(int index) const {
    // Indexes shift as touches end, so follow one finger across frames with FindTouch and its id.
    if (index < 0 || index >= touchCount())
        throw std::out_of_range("GetTouch(" + std::to_string(index) + "): there are " +
                                std::to_string(touchCount()) + " touches");
    return m_touches[static_cast<std::size_t>(index)];
}

const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : m_touches) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

void Input::SetScreenSize(int width, int height) {
    // Camera divides by both sizes, so a width or height of 0 is stored as 1.
    m_screenWidth = std::max(width, 1);
    m_screenHeight = std::max(height, 1);
}

void Input::OnInputPhase() {
    m_claimed = false;
    m_keyDown.fill(false);
    m_keyUp.fill(false);
    m_buttonDown.fill(false);
    m_buttonUp.fill(false);
    m_pointer.pressed = false;
    m_pointer.released = false;

    // Touches that ended last frame are gone; those lifted in the frame they began end now.
    std::erase_if(m_records, [](const TouchRecord& r) {
        return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled;
    });
    // A tap pressed and lifted within frame 1 reads Began in frame 1 and Ended in frame 2, and is
    // erased at the start of frame 3.
    for (TouchRecord& r : m_records) {
        r.touch.deltaPosition = Vec2(0.0f);
        if (r.endNextFrame) {
            r.endNextFrame = false;
            r.touch.phase = r.cancel ? TouchPhase::Canceled : TouchPhase::Ended;
        } else {
            r.touch.phase = TouchPhase::Stationary;
        }
    }

    // Swapping first means an event fed by the observer during the loop lands in the emptied queue
    // and waits for the next frame, instead of growing the vector being walked.
    std::vector<InputEvent> events;
    events.swap(m_queue);
    for (const InputEvent& e : events) {
        if (m_observer) m_observer(e);
        Apply(e);
    }

    m_touches.clear();
    for (const TouchRecord& r : m_records)
        m_touches.push_back(r.touch);
}

void Input::Apply(const InputEvent& e) {
    const Vec2 p{e.x, e.y};
    const std::size_t key = KeyIndex(e.key);
    // An out-of-range button counts as the nearest valid one, so -1 acts as button 0 and the
    // arrays are not indexed outside their bounds.
    const std::size_t button = static_cast<std::size_t>(std::clamp(e.button, 0, kButtons - 1));
    const bool mouseDrivesPointer = m_primaryTouch < 0;
    switch (e.kind) {
    case InputEvent::Kind::KeyDown:
        if (key == 0 || key >= kKeys || m_keyHeld[key]) break; // unknown key or key repeat
        m_keyHeld[key] = true;
        m_keyDown[key] = true;
        break;
    case InputEvent::Kind::KeyUp:
        // A release without a recorded press makes no edge. Press and release in one frame leave
        // the key not held but both edges set.
        if (key == 0 || key >= kKeys || !m_keyHeld[key]) break;
        m_keyHeld[key] = false;
        m_keyUp[key] = true;
        break;
    case InputEvent::Kind::MouseMove:
        m_mousePosition = p;
        if (mouseDrivesPointer) {
            m_pointer.present = true;
            m_pointer.touch = false;
            m_pointer.position = p;
        }
        if (m_mouseAsTouch && m_buttonHeld[0]) TouchMove(kMouseFinger, p);
        break;
    case InputEvent::Kind::MouseDown:
        m_mousePosition = p;
        if (m_buttonHeld[button]) break;
        m_buttonHeld[button] = true;
        m_buttonDown[button] = true;
        if (button != 0) break;
        if (mouseDrivesPointer) {
            // Carries released over, so letting go and pressing again within one frame shows both
            // edges.
            m_pointer = {true, true, true, m_pointer.released, false, p};
        }
        if (m_mouseAsTouch) TouchDown(kMouseFinger, p);
        break;
    case InputEvent::Kind::MouseUp:
        m_mousePosition = p;
        if (!m_buttonHeld[button]) break;
        m_buttonHeld[button] = false;
        m_buttonUp[button] = true;
        if (button != 0) break;
        if (mouseDrivesPointer) {
            m_pointer.position = p;
            m_pointer.held = false;
            m_pointer.released = true;
        }
        if (m_mouseAsTouch) TouchEnd(kMouseFinger, p, false);
        break;
    case InputEvent::Kind::TouchDown:
        // TouchDown runs first, so a finger refused because the table is full cannot become the
        // primary one. Further fingers leave the pointer alone.
        if (TouchDown(e.touchId, p) && m_primaryTouch < 0) {
            m_primaryTouch = e.touchId;
            m_pointer = {true, true, true, m_pointer.released, true, p};
        }
        break;
    case InputEvent::Kind::TouchMove:
        TouchMove(e.touchId, p);
        if (e.touchId == m_primaryTouch) m_pointer.position = p;
        break;
    case InputEvent::Kind::TouchUp:
    case InputEvent::Kind::TouchCancel:
        TouchEnd(e.touchId, p, e.kind == InputEvent::Kind::TouchCancel);
        if (e.touchId == m_primaryTouch) {
            // Fingers still down do not inherit the pointer; the next new touch takes it, and
            // until then mouse events drive it.
            m_primaryTouch = -1;
            m_pointer.position = p;
            m_pointer.held = false;
            m_pointer.released = true;
        }
        break;
    case InputEvent::Kind::Resize:
        SetScreenSize(static_cast<int>(e.x), static_cast<int>(e.y));
        break;
    case InputEvent::Kind::Quit:
        m_quit = true;
        break;
    }
}

Input::TouchRecord* Input::FindRecord(int id) {
    for (TouchRecord& r : m_records) {
        if (r.touch.fingerId == id) return &r;
    }
    return nullptr;
}

bool Input::TouchDown(int id, Vec2 p) {
    TouchRecord* r = FindRecord(id);
    if (!r) {
        // Ended touches fill a slot until the next phase erases them. A known id restarts its own
        // record, so it needs no free slot.
        if (m_records.size() >= static_cast<std::size_t>(kMaxTouches)) return false;
        m_records.push_back({});
        r = &m_records.back();
    }
    *r = {};
    r->touch = {id, p, Vec2(0.0f), TouchPhase::Began};
    return true;
}

void Input::TouchMove(int id, Vec2 p) {
    TouchRecord* r = FindRecord(id);
    if (!r || r->endNextFrame || r->touch.phase == TouchPhase::Ended ||
        r->touch.phase == TouchPhase::Canceled)
        return;
    // Deltas add up over the frame's events: moving from x = 10 to 15 and back to 12 gives 5 - 3 =
    // 2, the net movement.
    r->touch.deltaPosition += p - r->touch.position;
    // A touch that began this frame keeps Began even if it moves.
    if (p != r->touch.position && r->touch.phase == TouchPhase::Stationary)
        r->touch.phase = TouchPhase::Moved;
    r->touch.position = p;
}

void Input::TouchEnd(int id, Vec2 p, bool cancel) {
    TouchRecord* r = FindRecord(id);
    // An unknown finger, or one whose end is already noted, is ignored, so a repeated end cannot
    // change the outcome.
    if (!r || r->endNextFrame || r->touch.phase == TouchPhase::Ended ||
        r->touch.phase == TouchPhase::Canceled)
        return;
    r->touch.deltaPosition += p - r->touch.position;
    r->touch.position = p;
    if (r->touch.phase == TouchPhase::Began) {
        // Seen as Began this frame and as ended the next, so no reader misses either.
        r->endNextFrame = true;
        r->cancel = cancel;
    } else {
        r->touch.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
    }
}

} // namespace pa
