/*
 * Supplies the desktop's window, offscreen context, audio output, clock and main loop, mostly by
 * handing each request to the SDL or EGL class that does the work. CreatePlatform is the factory
 * that returns it as a plain Platform.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include "engine/platform/sdl/EglOffscreenContext.h"
#include "engine/platform/sdl/SdlAudioDevice.h"
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <chrono>

namespace pa {

std::unique_ptr<Window> SdlPlatform::OpenWindow(const WindowOptions& options, std::string& error) {
    return SdlWindow::Create(options, error);
}

std::unique_ptr<GlContext> SdlPlatform::CreateOffscreenContext(std::string& error) {
    auto context = std::make_unique<EglOffscreenContext>();
    if (context->valid()) return context;
    // Copied out before the failed context object is destroyed on return.
    error = context->error();
    return nullptr;
}

bool SdlPlatform::HasCurrentContext() const {
    // A window's context may come from GLX rather than EGL (SDL picks on X11), so ask SDL too.
    return SDL_GL_GetCurrentContext() != nullptr || EglOffscreenContext::AnyCurrent();
}

std::unique_ptr<AudioOutput> SdlPlatform::CreateAudioOutput(Mixer& mixer) {
    return std::make_unique<SdlAudioDevice>(mixer);
}

bool SdlPlatform::HasTouchScreen() const {
    return SDL_GetNumTouchDevices() > 0;
}

double SdlPlatform::Seconds() const {
    // Counts from an arbitrary start and ignores changes to the system's date, so only differences
    // between two readings mean anything.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SdlPlatform::RunFrames(std::function<bool()> frame) {
    // The loop adds no delay of its own: any waiting has to happen inside `frame`, which runs at
    // least once.
    while (frame()) {
    }
}

std::unique_ptr<Platform> CreatePlatform() {
    return std::make_unique<SdlPlatform>();
}

} // namespace pa
