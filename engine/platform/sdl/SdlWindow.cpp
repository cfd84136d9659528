#include "engine/platform/sdl/SdlWindow.h"

#include <EGL/egl.h>
#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <chrono>
#include <cmath>
#include <imgui.h>
#include <thread>

namespace pa {

namespace {

void RequestContext(int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Turns on vsync, at the whole number of refreshes a frame that keeps within the cap (a 120 Hz
// display with a 60 frame cap shows each frame for two refreshes). Returns the time between the
// swaps it allows, or 0 when vsync is off or refused.
double StartVsync(SDL_Window* window, const WindowOptions& options) {
    if (!options.vsync) {
        SDL_GL_SetSwapInterval(0);
        return 0.0;
    }
    SDL_DisplayMode mode{};
    int refresh = 60;
    if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0)
        refresh = mode.refresh_rate;
    int interval = 1;
    if (options.maxFps > 0 && refresh > options.maxFps)
        interval = static_cast<int>(std::lround(static_cast<double>(refresh) / options.maxFps));
    // Adaptive vsync where offered (a late frame tears instead of waiting a whole refresh).
    if (SDL_GL_SetSwapInterval(-interval) != 0 && SDL_GL_SetSwapInterval(interval) != 0) {
        SDL_GL_SetSwapInterval(0);
        return 0.0;
    }
    return static_cast<double>(interval) / refresh;
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowOptions& options, std::string& error) {
    // Touches arrive as touches; the mouse is not dressed up as a finger, nor the reverse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // On X11 the context comes from EGL as everywhere else, so the window surface's real size can
    // be asked for (see DrawableSize).
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video cannot start: ") + SDL_GetError();
        return nullptr;
    }
    auto window = std::unique_ptr<SdlWindow>(new SdlWindow());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // Multisampled first; a display that refuses it gets a plain framebuffer.
    for (int samples : {options.samples, 0}) {
        RequestContext(samples);
        window->m_window =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
        if (window->m_window) window->m_context = SDL_GL_CreateContext(window->m_window);
        if (window->m_context) break;
        error = SDL_GetError();
        if (window->m_window) SDL_DestroyWindow(window->m_window);
        window->m_window = nullptr;
        if (samples == 0) break;
    }
    if (!window->m_context) {
        error = "cannot open a window with a GLES 3.0 context: " + error;
        return nullptr; // the destructor shuts video down again
    }
    SDL_GL_MakeCurrent(window->m_window, window->m_context);
    // SDL keeps the surface of its EGL windows for their whole life (GLX has none: null here).
    window->m_eglDisplay = eglGetCurrentDisplay();
    window->m_eglSurface = eglGetCurrentSurface(EGL_DRAW);
    if (window->m_eglDisplay == EGL_NO_DISPLAY || window->m_eglSurface == EGL_NO_SURFACE) {
        window->m_eglDisplay = nullptr;
        window->m_eglSurface = nullptr;
    }
    window->m_pacedBySystem = options.pacedBySystem;
    if (!options.pacedBySystem)
        window->m_cap = FrameCap(options.maxFps, StartVsync(window->m_window, options));
    else
        window->m_cap = FrameCap(0);
    int samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    window->m_samples = samples;
    window->m_fullscreen = options.fullscreen;
    return window;
}

SdlWindow::~SdlWindow() {
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::PollEvents(std::vector<InputEvent>& out) {
    m_pump.Poll(*this, out);
}

void SdlWindow::SwapBuffers() {
    const double wait = m_cap.WaitBeforeShowing(Now());
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    SDL_GL_SwapWindow(m_window);
}

bool SdlWindow::visible() const {
    return (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

void SdlWindow::WaitForEvents(double seconds) {
    if (m_pacedBySystem) return; // the system calls again when there is something to do
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::lround(seconds * 1000.0)));
}

void SdlWindow::ToggleFullscreen() {
    m_fullscreen = !m_fullscreen;
    SDL_SetWindowFullscreen(m_window, m_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(m_window, title.c_str());
}

bool SdlWindow::AttachOverlay() {
    if (!ImGui_ImplSDL2_InitForOpenGL(m_window, m_context)) return false;
    m_overlayContext = ImGui::GetCurrentContext();
    return true;
}

void SdlWindow::DetachOverlay() {
    ImGui_ImplSDL2_Shutdown();
    m_overlayContext = nullptr;
}

void SdlWindow::ForwardToOverlay(const SDL_Event& event) {
    if (!m_overlayContext) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(m_overlayContext);
    ImGui_ImplSDL2_ProcessEvent(&event);
    ImGui::SetCurrentContext(previous);
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    // Across a full-screen switch SDL reports the size it asked for at once, while the surface
    // keeps its old size until the system really resizes the window (and may never, as when the
    // window manager refuses): the surface is what is shown.
    EGLint w = 0;
    EGLint h = 0;
    if (m_eglSurface && eglQuerySurface(m_eglDisplay, m_eglSurface, EGL_WIDTH, &w) &&
        eglQuerySurface(m_eglDisplay, m_eglSurface, EGL_HEIGHT, &h) && w > 0 && h > 0) {
        width = w;
        height = h;
    }
}

// Points follow the drawable at SDL's own ratio of pixels to points (the screen's scale), so they
// are as right as the drawable even where SDL's window size is not.
int SdlWindow::width() const {
    int points = 0;
    int pixels = 0;
    SDL_GetWindowSize(m_window, &points, nullptr);
    SDL_GL_GetDrawableSize(m_window, &pixels, nullptr);
    const int drawable = drawableWidth();
    return pixels > 0
               ? static_cast<int>(std::lround(static_cast<double>(drawable) * points / pixels))
               : drawable;
}

int SdlWindow::height() const {
    int points = 0;
    int pixels = 0;
    SDL_GetWindowSize(m_window, nullptr, &points);
    SDL_GL_GetDrawableSize(m_window, nullptr, &pixels);
    const int drawable = drawableHeight();
    return pixels > 0
               ? static_cast<int>(std::lround(static_cast<double>(drawable) * points / pixels))
               : drawable;
}

int SdlWindow::drawableWidth() const {
    int w = 0;
    int h = 0;
    DrawableSize(w, h);
    return w;
}

int SdlWindow::drawableHeight() const {
    int w = 0;
    int h = 0;
    DrawableSize(w, h);
    return h;
}

} // namespace pa
