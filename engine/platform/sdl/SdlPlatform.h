#pragma once

#include "engine/platform/Platform.h"

namespace pa {

/// The desktop platform: an SDL2 window and event pump, SDL audio, EGL for windowless
/// contexts, and a main loop that runs until the program stops it.
class SdlPlatform final : public Platform {
public:
    /// Opens an SDL window with a GLES 3.0 context.
    std::unique_ptr<Window> OpenWindow(const WindowOptions& options, std::string& error) override;
    /// Makes a surfaceless EGL context current.
    std::unique_ptr<GlContext> CreateOffscreenContext(std::string& error) override;
    /// Whether SDL's window context or an EGL context is current on this thread.
    bool HasCurrentContext() const override;
    /// An SDL audio device over `mixer`.
    std::unique_ptr<AudioOutput> CreateAudioOutput(Mixer& mixer) override;
    /// Whether SDL sees a touch device (asked once a window has started SDL's video).
    bool HasTouchScreen() const override;
    /// The steady clock.
    double Seconds() const override;
    /// Calls `frame` in a loop until it returns false.
    void RunFrames(std::function<bool()> frame) override;
};

} // namespace pa
