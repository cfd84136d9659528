#pragma once

#include "engine/platform/AudioOutput.h"
#include "engine/platform/GlContext.h"
#include "engine/platform/Window.h"

#include <functional>
#include <memory>
#include <string>

namespace pa {

class Mixer;

/// What the program needs of the system it runs on: a window with its input, an audio output, an
/// offscreen GL context, a clock and the main loop. Each platform folder (engine/platform/sdl,
/// ...) implements it; CMake links the one a target is built for. The platform outlives
/// everything it made.
class Platform {
public:
    virtual ~Platform() = default;

    /// Opens the window and makes its GL context current; null with `error` set on failure.
    virtual std::unique_ptr<Window> OpenWindow(const WindowOptions& options,
                                               std::string& error) = 0;
    /// Makes a windowless GL context current; null with `error` set where none can be made.
    virtual std::unique_ptr<GlContext> CreateOffscreenContext(std::string& error) = 0;
    /// Whether any GL context (a window's or an offscreen one) is current on this thread.
    virtual bool HasCurrentContext() const = 0;
    /// An output playing what `mixer` renders once opened; the mixer must outlive it.
    virtual std::unique_ptr<AudioOutput> CreateAudioOutput(Mixer& mixer) = 0;
    /// Whether the machine has a touch screen (otherwise the mouse stands in for a finger).
    virtual bool HasTouchScreen() const = 0;
    /// Seconds on a clock that never goes back; only differences mean something.
    virtual double Seconds() const = 0;
    /// Calls `frame` once per displayed frame until it returns false. The platform owns the loop:
    /// a desktop one returns when the loop ends; one whose loop outlives the call (the browser's
    /// animation frames) keeps `frame` and never comes back, leaving the caller's stack as it is
    /// (its destructors do not run), so state must live in what `frame` holds.
    virtual void RunFrames(std::function<bool()> frame) = 0;
};

/// The platform this program was built for.
std::unique_ptr<Platform> CreatePlatform();

} // namespace pa
