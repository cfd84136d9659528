/*
 * Drains SDL's event queue and turns it into the engine's input events. For each event Poll reads
 * the window's current sizes, offers keys, text and the wheel to the overlay, and lets Translate
 * append at most one InputEvent. It then looks at what was appended to act on F11. The only state
 * kept between events is the map from SDL's finger ids to small touch numbers, which lasts from a
 * finger's press to its lift.
 */
#include "engine/platform/sdl/SdlEventPump.h"

#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <algorithm>

namespace pa {

namespace {

// Goes by keycode, which follows the keyboard layout, not by the key's physical place. Both Enter
// keys give one Key, as do both Control keys. Translate drops whatever comes out as Unknown, so a
// new key must be added here to reach the program.
Key KeyFor(SDL_Keycode code) {
    switch (code) {
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_a:
        return Key::A;
    case SDLK_d:
        return Key::D;
    case SDLK_s:
        return Key::S;
    case SDLK_w:
        return Key::W;
    case SDLK_r:
        return Key::R;
    case SDLK_F3:
        return Key::F3;
    case SDLK_F4:
        return Key::F4;
    case SDLK_F11:
        return Key::F11;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_F5:
        return Key::F5;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_z:
        return Key::Z;
    case SDLK_y:
        return Key::Y;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return Key::Control;
    default:
        return Key::Unknown;
    }
}

// Window points (origin top left) to drawable pixels (origin bottom left).
void ToPixels(const ScreenMetrics& m, float px, float py, float& x, float& y) {
    // A window size of zero, which would divide by zero, falls back to one pixel a point.
    float sx = m.windowWidth > 0 ? static_cast<float>(m.drawableWidth) / m.windowWidth : 1.0f;
    float sy = m.windowHeight > 0 ? static_cast<float>(m.drawableHeight) / m.windowHeight : 1.0f;
    x = px * sx;
    // Flips the axis, with the top row at height - 1. In a 540x960 window with a 1080x1920
    // drawable, the point (10, 20) becomes x = 20 and y = 1920 - 1 - 40 = 1879. A pointer at or
    // below the bottom edge is held at 0.
    y = std::max(0.0f, static_cast<float>(m.drawableHeight) - 1.0f - py * sy);
}

} // namespace

// Returns the number a finger already has, or gives a pressing one the smallest number not in use:
// with 0 and 1 down, lifting 0 makes the next finger 0 again. An unknown finger that is not
// pressing gets -1 and is not recorded.
int SdlEventPump::TouchIdFor(std::int64_t finger, bool pressing) {
    auto found = m_fingers.find(finger);
    if (found != m_fingers.end()) return found->second;
    if (!pressing) return -1;
    int id = 0;
    while (std::any_of(m_fingers.begin(), m_fingers.end(),
                       [&](const auto& entry) { return entry.second == id; }))
        ++id;
    m_fingers[finger] = id;
    return id;
}

void SdlEventPump::Translate(const SDL_Event& event, const ScreenMetrics& metrics,
                             std::vector<InputEvent>& out) {
    InputEvent e;
    switch (event.type) {
    case SDL_QUIT:
        e.kind = InputEvent::Kind::Quit;
        out.push_back(e);
        return;
    case SDL_WINDOWEVENT:
        if (event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return;
        e.kind = InputEvent::Kind::Resize;
        // A resize carries the new drawable size in the position fields, in pixels.
        e.x = static_cast<float>(metrics.drawableWidth);
        e.y = static_cast<float>(metrics.drawableHeight);
        out.push_back(e);
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.key.repeat) return;
        e.key = KeyFor(event.key.keysym.sym);
        if (e.key == Key::Unknown) return;
        e.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        out.push_back(e);
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL can also report a touch as a mouse; those copies are skipped so that one touch does
        // not arrive twice.
        if (event.button.which == SDL_TOUCH_MOUSEID) return;
        // Primary 0, secondary (right) 1, middle 2, as Input numbers them; others are dropped.
        if (event.button.button == SDL_BUTTON_LEFT)
            e.button = 0;
        else if (event.button.button == SDL_BUTTON_RIGHT)
            e.button = 1;
        else if (event.button.button == SDL_BUTTON_MIDDLE)
            e.button = 2;
        else
            return;
        e.kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown
                                                   : InputEvent::Kind::MouseUp;
        ToPixels(metrics, static_cast<float>(event.button.x), static_cast<float>(event.button.y),
                 e.x, e.y);
        out.push_back(e);
        return;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        e.kind = InputEvent::Kind::MouseMove;
        ToPixels(metrics, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y),
                 e.x, e.y);
        out.push_back(e);
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        bool down = event.type == SDL_FINGERDOWN;
        int id = TouchIdFor(event.tfinger.fingerId, down);
        if (id < 0) return; // a finger we never saw go down
        e.kind = down                             ? InputEvent::Kind::TouchDown
                 : event.type == SDL_FINGERMOTION ? InputEvent::Kind::TouchMove
                                                  : InputEvent::Kind::TouchUp;
        e.touchId = id;
        // Finger positions are fractions of the window.
        e.x = event.tfinger.x * static_cast<float>(metrics.drawableWidth);
        // SDL measures the fraction from the top: 0.25 of a 1920 pixel height gives 0.75 * 1920 -
        // 1 = 1439 from the bottom. The very bottom, 1.0, would give -1 and is held at 0.
        e.y = std::max(0.0f, (1.0f - event.tfinger.y) * static_cast<float>(metrics.drawableHeight) -
                                 1.0f);
        // Frees the number only after it was looked up for this event; the lift still carries it,
        // and the next finger may take it.
        if (event.type == SDL_FINGERUP) m_fingers.erase(event.tfinger.fingerId);
        out.push_back(e);
        return;
    }
    default:
        return;
    }
}

void SdlEventPump::Poll(SdlWindow& window, std::vector<InputEvent>& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Read afresh for each event, as an F11 handled earlier in this same loop may have changed
        // the sizes.
        ScreenMetrics metrics{window.width(), window.height(), window.drawableWidth(),
                              window.drawableHeight()};
        std::size_t before = out.size();
        // Typing, keys and the wheel also reach the tool windows (names, paths, scrolling).
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT ||
            event.type == SDL_MOUSEWHEEL)
            window.ForwardToOverlay(event);
        // Comes after the forwarding, so the overlay also receives the key repeats and unknown
        // keys that are dropped here.
        Translate(event, metrics, out);
        // Starts at `before` so that an F11 already in the caller's list does not toggle again.
        // The event stays in the list for the program to see.
        for (std::size_t i = before; i < out.size(); ++i) {
            if (out[i].kind == InputEvent::Kind::KeyDown && out[i].key == Key::F11)
                window.ToggleFullscreen();
        }
    }
}

} // namespace pa
