#pragma once

#include <string>

namespace pa {

/// A GLES 3.0 context without a window or display server (Mesa's surfaceless or device EGL
/// platforms), for screenshots, tests and benchmarks. It renders only into framebuffer objects.
class OffscreenContext {
public:
    /// Makes the context and makes it current; on failure `valid()` is false and `error()` says
    /// why.
    OffscreenContext();
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    /// Whether the context exists and is current on this thread.
    bool valid() const { return m_context != nullptr; }
    /// Why the context could not be made.
    const std::string& error() const { return m_error; }
    /// Makes this context current on the calling thread.
    bool MakeCurrent();

    /// Whether any EGL context is current on the calling thread (a window's or an offscreen one).
    static bool AnyCurrent();

private:
    void* m_display = nullptr;
    void* m_context = nullptr;
    void* m_surface = nullptr;
    void* m_previousContext = nullptr;
    void* m_previousDraw = nullptr;
    void* m_previousRead = nullptr;
    void* m_previousDisplay = nullptr;
    std::string m_error;
};

} // namespace pa
