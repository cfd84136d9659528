#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace pa {

/// What the program asks of its window.
struct WindowOptions {
    std::string title = "Pocket Arcade";
    int width = 540;  ///< in screen points; portrait by default, like a phone
    int height = 960; ///< in screen points
    bool vsync = true;
    bool fullscreen = false;
    int samples = 4; ///< multisampling; falls back to none when the display refuses it
};

/// The program's one SDL window with its GLES 3.0 context (resizable, HiDPI aware).
/// Creating it initialises SDL's video; destroying it shuts video down again.
class Window {
public:
    /// Opens the window and makes its context current; null with `error` set on failure.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Shows the frame drawn into the default framebuffer.
    void SwapBuffers();
    /// Switches between a window and desktop full screen (F11).
    void ToggleFullscreen();
    /// Whether the window covers the screen.
    bool fullscreen() const { return m_fullscreen; }

    /// Size in screen points (what the system reports for the mouse).
    int width() const;
    /// Height in screen points.
    int height() const;
    /// Size of the drawable in pixels (larger than points on HiDPI screens).
    int drawableWidth() const;
    /// Height of the drawable in pixels.
    int drawableHeight() const;
    /// Samples per pixel of the default framebuffer (0 without multisampling).
    int samples() const { return m_samples; }
    /// The SDL window, for the event pump and the overlay.
    SDL_Window* handle() const { return m_window; }
    /// The SDL GL context, for the overlay.
    void* glContext() const { return m_context; }

private:
    Window() = default;

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_fullscreen = false;
    int m_samples = 0;
};

} // namespace pa
