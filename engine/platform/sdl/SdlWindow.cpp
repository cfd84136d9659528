#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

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

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowOptions& options, std::string& error) {
    // Touches arrive as touches; the mouse is not dressed up as a finger, nor the reverse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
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
    // Adaptive vsync where offered, plain vsync otherwise.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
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
    SDL_GL_SwapWindow(m_window);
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

int SdlWindow::width() const {
    int w = 0;
    SDL_GetWindowSize(m_window, &w, nullptr);
    return w;
}

int SdlWindow::height() const {
    int h = 0;
    SDL_GetWindowSize(m_window, nullptr, &h);
    return h;
}

int SdlWindow::drawableWidth() const {
    int w = 0;
    SDL_GL_GetDrawableSize(m_window, &w, nullptr);
    return w;
}

int SdlWindow::drawableHeight() const {
    int h = 0;
    SDL_GL_GetDrawableSize(m_window, nullptr, &h);
    return h;
}

} // namespace pa
