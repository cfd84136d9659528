#pragma once

#include "engine/platform/GlContext.h"

#include <string>

namespace pa {

/// A GLES 3.0 context without a window or display server (Mesa's surfaceless or device EGL
/// platforms, the default display as a last resort).
class EglOffscreenContext final : public GlContext {
public:
    /// Makes the context and makes it current; on failure `valid()` is false and `error()` says
    /// why.
    EglOffscreenContext();
    /// Gives currency back to the context current before, then destroys this one.
    ~EglOffscreenContext() override;
    EglOffscreenContext(const EglOffscreenContext&) = delete;
    EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

    /// Whether the context exists and is current on this thread.
    bool valid() const { return m_context != nullptr; }
    /// Why the context could not be made.
    const std::string& error() const { return m_error; }
    /// Makes this context current on the calling thread.
    bool MakeCurrent() override;

    /// Whether any EGL context is current on the calling thread.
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
