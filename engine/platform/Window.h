#pragma once

#include "engine/input/InputEvent.h"

#include <string>
#include <vector>

namespace pa {

/// What the program asks of its window.
struct WindowOptions {
    std::string title = "Pocket Arcade";
    int width = 540;  ///< in screen points; portrait by default, like a phone
    int height = 960; ///< in screen points
    bool vsync = true;
    int maxFps = 60; ///< the most frames shown a second where vsync does not pace them; 0: no cap
    bool fullscreen = false;
    int samples = 4; ///< multisampling; falls back to none when the display refuses it
    /// The system calls each frame at its display's refresh (a browser's animation frames): the
    /// window then sets no swap interval, keeps no cap and never waits.
    bool pacedBySystem = false;
};

/// The program's one drawing surface with its GLES 3.0 context (current once opened) and the
/// source of its input: a desktop window, a phone's screen, a browser's canvas.
class Window {
public:
    virtual ~Window() = default;

    /// Appends what happened since the last call as pa::InputEvent: pointer positions in drawable
    /// pixels from the bottom left, fingers numbered from 0, key repeats dropped. F11 also
    /// toggles full screen.
    virtual void PollEvents(std::vector<InputEvent>& out) = 0;
    /// Shows the frame drawn into the default framebuffer, waiting first as long as the frame
    /// cap (WindowOptions::maxFps) asks where vsync does not pace the frames.
    virtual void SwapBuffers() = 0;
    /// False while the window is hidden or minimised: the program then draws nothing.
    virtual bool visible() const = 0;
    /// Waits until an event arrives or `seconds` pass (a hidden window's idle); a platform whose
    /// loop the system paces (a browser's animation frames) returns at once.
    virtual void WaitForEvents(double seconds) = 0;
    /// Switches between a window and full screen (F11).
    virtual void ToggleFullscreen() = 0;
    /// Whether the window covers the screen.
    virtual bool fullscreen() const = 0;
    /// Names the window where the system shows a title.
    virtual void SetTitle(const std::string& title) = 0;

    /// Size in screen points (what the system reports for the pointer).
    virtual int width() const = 0;
    /// Height in screen points.
    virtual int height() const = 0;
    /// Size of the drawable in pixels (larger than points on HiDPI screens): the size of the
    /// framebuffer actually shown, which everything drawn and every pointer position follows.
    virtual int drawableWidth() const = 0;
    /// Height of the drawable in pixels.
    virtual int drawableHeight() const = 0;
    /// Samples per pixel of the default framebuffer (0 without multisampling).
    virtual int samples() const = 0;

    /// Binds the platform's side of the current Dear ImGui context to this window (clipboard,
    /// cursors, the system's pointer settings); false when it cannot. The overlay calls it once.
    virtual bool AttachOverlay() = 0;
    /// Undoes AttachOverlay, with the same ImGui context current.
    virtual void DetachOverlay() = 0;
};

} // namespace pa
