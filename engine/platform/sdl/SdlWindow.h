#pragma once

#include "engine/platform/FrameCap.h"
#include "engine/platform/Window.h"
#include "engine/platform/sdl/SdlEventPump.h"

#include <memory>
#include <string>

union SDL_Event;
struct ImGuiContext;

struct SDL_Window;

namespace pa {

/// The program's one SDL window with its GLES 3.0 context (resizable, HiDPI aware).
/// Creating it initialises SDL's video; destroying it shuts video down again.
class SdlWindow final : public Window {
public:
    /// Opens the window and makes its context current; null with `error` set on failure.
    static std::unique_ptr<SdlWindow> Create(const WindowOptions& options, std::string& error);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Drains SDL's queue through the event pump; F11 also toggles full screen.
    void PollEvents(std::vector<InputEvent>& out) override;
    /// Shows the frame drawn into the default framebuffer, after the frame cap's wait.
    void SwapBuffers() override;
    /// False while the window is hidden or minimised.
    bool visible() const override;
    /// Waits for SDL's next event or the timeout (returns at once where the system paces frames).
    void WaitForEvents(double seconds) override;
    /// Switches between a window and desktop full screen.
    void ToggleFullscreen() override;
    /// Whether the window covers the screen.
    bool fullscreen() const override { return m_fullscreen; }
    /// Sets the title bar's text.
    void SetTitle(const std::string& title) override;

    /// Size in screen points.
    int width() const override;
    /// Height in screen points.
    int height() const override;
    /// Size of the drawable in pixels: the window surface's own size where the context is on EGL,
    /// since SDL's figure runs ahead of the surface across a full-screen switch.
    int drawableWidth() const override;
    /// Height of the drawable in pixels.
    int drawableHeight() const override;
    /// Samples per pixel of the default framebuffer.
    int samples() const override { return m_samples; }

    /// Starts ImGui's SDL back end on this window for the current ImGui context.
    bool AttachOverlay() override;
    /// Shuts ImGui's SDL back end down.
    void DetachOverlay() override;
    /// Hands a keyboard, text or wheel event to the attached overlay's ImGui context, if any.
    void ForwardToOverlay(const SDL_Event& event);

private:
    SdlWindow() = default;
    /// The drawable's width and height in pixels.
    void DrawableSize(int& width, int& height) const;

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_fullscreen = false;
    int m_samples = 0;
    void* m_eglDisplay = nullptr; // the window surface, when SDL made the context on EGL
    void* m_eglSurface = nullptr;
    FrameCap m_cap;
    bool m_pacedBySystem = false;
    SdlEventPump m_pump;
    ImGuiContext* m_overlayContext = nullptr;
};

} // namespace pa
