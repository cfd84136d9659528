#pragma once

#include "engine/core/Math.h"
#include "engine/core/WorldService.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"

#include <array>
#include <functional>
#include <vector>

namespace pa {

/// Keyboard, mouse and touch state of one world, as of the current frame. The platform (or an
/// input script) feeds raw events at any time; they take effect together at the start of the next
/// frame (phase 1), when the this-frame edges are cleared.
///
/// The pointer is what pointer events and the UI follow: the mouse, or the first finger down when
/// a real touch screen is used. A mouse pointer is present once the mouse has moved and rests
/// where it was last seen; a touch pointer appears at the press and rests where it was lifted.
class Input : public WorldService {
public:
    /// Service order: after the script player, before everything else of phase 1.
    static constexpr int kOrder = -100;
    /// Screen size of headless runs (portrait phone).
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    /// No keys held, no touches, the mouse not yet seen, the headless screen size.
    explicit Input(World& world);

    /// Queues a raw event; it is applied at the start of the next frame.
    void Feed(const InputEvent& event);
    /// Calls observer with every event as it is applied (the input recorder listens here).
    void SetObserver(std::function<void(const InputEvent&)> observer);

    // Keyboard --------------------------------------------------------------------------------

    /// True while key is held.
    bool GetKey(Key key) const;
    /// True in the frame key went down.
    bool GetKeyDown(Key key) const;
    /// True in the frame key went up.
    bool GetKeyUp(Key key) const;

    // Mouse -----------------------------------------------------------------------------------

    /// Mouse position in screen pixels (origin bottom left, y up).
    Vec2 mousePosition() const { return m_mousePosition; }
    /// True while mouse button (0 primary, 1 secondary, 2 middle) is held.
    bool GetMouseButton(int button = 0) const;
    /// True in the frame the button went down.
    bool GetMouseButtonDown(int button = 0) const;
    /// True in the frame the button went up.
    bool GetMouseButtonUp(int button = 0) const;

    // Touches ---------------------------------------------------------------------------------

    /// Most fingers held at once; further fingers going down are ignored until one lifts. Phone
    /// screens report ten at most, and a bound keeps a flood of presses in one frame linear.
    static constexpr int kMaxTouches = 10;
    /// Number of touches this frame, those that ended this frame included.
    int touchCount() const { return static_cast<int>(m_touches.size()); }
    /// The touch at index (0 .. touchCount - 1) in the order the fingers went down.
    const Touch& GetTouch(int index) const;
    /// The touch of a finger id this frame, or nullptr.
    const Touch* FindTouch(int fingerId) const;
    /// Whether the primary mouse button also acts as finger 0 (default true), so that
    /// touch-steered games play with a mouse.
    bool mouseAsTouch() const { return m_mouseAsTouch; }
    /// Turns the mouse-as-finger-0 option on or off.
    void SetMouseAsTouch(bool on) { m_mouseAsTouch = on; }

    // Pointer ---------------------------------------------------------------------------------

    /// True once there is a pointer position to pick with.
    bool pointerPresent() const { return m_pointer.present; }
    /// The pointer position in screen pixels.
    Vec2 pointerPosition() const { return m_pointer.position; }
    /// True while the pointer is pressed.
    bool pointerHeld() const { return m_pointer.held; }
    /// True in the frame the pointer was pressed.
    bool pointerPressed() const { return m_pointer.pressed; }
    /// True in the frame the pointer was released.
    bool pointerReleased() const { return m_pointer.released; }
    /// True when the pointer is a finger rather than the mouse.
    bool pointerIsTouch() const { return m_pointer.touch; }
    /// Takes the pointer for this frame (the UI calls it when the pointer is over one of its
    /// elements); a press in a claimed frame reaches no collider.
    void ClaimPointer() { m_claimed = true; }
    /// True when something claimed the pointer this frame.
    bool pointerClaimed() const { return m_claimed; }

    // Screen and window -----------------------------------------------------------------------

    /// Screen width in pixels.
    int screenWidth() const { return m_screenWidth; }
    /// Screen height in pixels.
    int screenHeight() const { return m_screenHeight; }
    /// Sets the screen size at once (headless runs and tests; the platform sends Resize events).
    void SetScreenSize(int width, int height);
    /// True once a Quit event was applied.
    bool quitRequested() const { return m_quit; }

    /// Applies the queued events (phase 1).
    void OnInputPhase() override;

private:
    struct PointerState {
        bool present = false;
        bool held = false;
        bool pressed = false;
        bool released = false;
        bool touch = false;
        Vec2 position{0.0f};
    };
    struct TouchRecord {
        Touch touch;
        bool endNextFrame = false; // lifted in the frame it went down: Began now, Ended next frame
        bool cancel = false;
    };
    static constexpr int kButtons = 3;
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);

    void Apply(const InputEvent& e);
    bool TouchDown(int id, Vec2 p);
    void TouchMove(int id, Vec2 p);
    void TouchEnd(int id, Vec2 p, bool cancel);
    TouchRecord* FindRecord(int id);

    std::vector<InputEvent> m_queue;
    std::function<void(const InputEvent&)> m_observer;
    std::array<bool, kKeys> m_keyHeld{};
    std::array<bool, kKeys> m_keyDown{};
    std::array<bool, kKeys> m_keyUp{};
    std::array<bool, kButtons> m_buttonHeld{};
    std::array<bool, kButtons> m_buttonDown{};
    std::array<bool, kButtons> m_buttonUp{};
    Vec2 m_mousePosition{0.0f};
    std::vector<TouchRecord> m_records;
    std::vector<Touch> m_touches;
    int m_primaryTouch = -1; // finger that drives the pointer, -1 when none is down
    bool m_mouseAsTouch = true;
    PointerState m_pointer;
    bool m_claimed = false;
    int m_screenWidth = kDefaultWidth;
    int m_screenHeight = kDefaultHeight;
    bool m_quit = false;
};

} // namespace pa
