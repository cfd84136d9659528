#pragma once

#include <cstdint>
#include <string>

namespace pa {

/// Keys the games and the program use; the platform and input scripts map their names onto these.
enum class Key : std::uint8_t {
    Unknown,
    Space,
    Enter,
    Escape,
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    S,
    W,
    R,
    F3,
    F11,
    Tab,
    Backspace,
    F4,
    F5,
    Delete,
    Z,
    Y,
    Control,
    Count
};

/// One raw input happening, as the platform's event pump or an input script delivers it.
/// Pointer positions are screen pixels with the origin at the bottom left, y up.
struct InputEvent {
    enum class Kind : std::uint8_t {
        KeyDown,
        KeyUp,
        MouseDown,
        MouseUp,
        MouseMove,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        Resize,
        Quit
    };
    Kind kind = Kind::MouseMove;
    Key key = Key::Unknown;
    int touchId = 0;
    /// Mouse button of MouseDown / MouseUp: 0 primary, 1 secondary, 2 middle.
    int button = 0;
    /// Pointer position; for Resize the new width (x) and height (y) in pixels.
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

/// Name used for a key in input scripts and logs ("Space", "A", ...).
const char* KeyName(Key key);

/// Key for a script name, Key::Unknown when there is none.
Key KeyFromName(const std::string& name);

} // namespace pa
