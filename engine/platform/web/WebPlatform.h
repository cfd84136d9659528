#pragma once

#include "engine/platform/Platform.h"

#include <functional>

namespace pa {

/// The browser: the page's canvas as the window (WebGL 2 behind GLES 3) with its pointer, touch
/// and key events through SDL2's emscripten back end, so the event translation and the finger
/// numbering are the desktop's own code; Web Audio fed after every frame (WebAudioOutput); the
/// main loop runs on the browser's animation frames, and the store's folder lives in IndexedDB
/// (WebStore.pre.js).
class WebPlatform final : public Platform {
public:
    /// Opens the canvas at its size on the page (CSS pixels; the drawable follows the device
    /// pixel ratio) with a WebGL 2 context; the animation frames pace it.
    std::unique_ptr<Window> OpenWindow(const WindowOptions& options, std::string& error) override;
    /// None: the page draws only into its canvas.
    std::unique_ptr<GlContext> CreateOffscreenContext(std::string& error) override;
    /// Whether the canvas's context is current.
    bool HasCurrentContext() const override;
    /// Web Audio, rendered on the page's main thread after every frame.
    std::unique_ptr<AudioOutput> CreateAudioOutput(Mixer& mixer) override;
    /// Whether the page's main pointer is a finger (a phone or a tablet).
    bool HasTouchScreen() const override;
    /// The page's clock: seconds since it started loading.
    double Seconds() const override;
    /// Calls `frame` on every animation frame until it returns false, then tells the page; never
    /// returns to the caller, whose stack stays as it is (the browser's loop takes over).
    void RunFrames(std::function<bool()> frame) override;

private:
    static void Tick(void* self);

    std::function<bool()> m_frame;
};

} // namespace pa
