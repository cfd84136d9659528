#include "engine/platform/web/WebPlatform.h"

#include "engine/platform/sdl/SdlWindow.h"
#include "engine/platform/web/WebAudioOutput.h"

#include <SDL.h>
#include <cmath>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace pa {

namespace {
constexpr const char* kCanvas = "#canvas";
} // namespace

std::unique_ptr<Window> WebPlatform::OpenWindow(const WindowOptions& options, std::string& error) {
    WindowOptions o = options;
    o.pacedBySystem = true;
    // The canvas is as large as the page lays it out; SDL follows it from then on.
    double width = 0.0;
    double height = 0.0;
    if (emscripten_get_element_css_size(kCanvas, &width, &height) == EMSCRIPTEN_RESULT_SUCCESS &&
        width >= 1.0 && height >= 1.0) {
        o.width = static_cast<int>(std::floor(width));
        o.height = static_cast<int>(std::floor(height));
    }
    return SdlWindow::Create(o, error);
}

std::unique_ptr<GlContext> WebPlatform::CreateOffscreenContext(std::string& error) {
    error = "the page draws only into its canvas";
    return nullptr;
}

bool WebPlatform::HasCurrentContext() const {
    return SDL_GL_GetCurrentContext() != nullptr;
}

std::unique_ptr<AudioOutput> WebPlatform::CreateAudioOutput(Mixer& mixer) {
    return std::make_unique<WebAudioOutput>(mixer);
}

bool WebPlatform::HasTouchScreen() const {
    return EM_ASM_INT({ return matchMedia('(pointer: coarse)').matches ? 1 : 0; }) != 0;
}

double WebPlatform::Seconds() const {
    return emscripten_get_now() / 1000.0;
}

void WebPlatform::RunFrames(std::function<bool()> frame) {
    m_frame = std::move(frame);
    // 0: on the animation frames. true: the call unwinds the stack without its destructors, so
    // everything the frame reaches (this platform too) lives on.
    emscripten_set_main_loop_arg(&WebPlatform::Tick, this, 0, true);
}

void WebPlatform::Tick(void* self) {
    auto& platform = *static_cast<WebPlatform*>(self);
    const bool more = platform.m_frame();
    WebAudioOutput::Pump();
    // A change of the progress reaches IndexedDB before the page can go away.
    EM_ASM({ Module['paSyncStoreIfChanged'](); });
    if (more) return;
    emscripten_cancel_main_loop();
    platform.m_frame = nullptr;
    EM_ASM({ Module['paEnded'](); });
}

std::unique_ptr<Platform> CreatePlatform() {
    return std::make_unique<WebPlatform>();
}

} // namespace pa
