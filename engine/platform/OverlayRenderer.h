#pragma once

#include "engine/render/gl/ShaderProgram.h"

#include <string>

struct ImDrawData;

namespace pa {

/// Draws Dear ImGui's draw lists with GLES 3.0. (The OpenGL3 back end shipped with the system's
/// ImGui is built for desktop GL: it loads libGL and issues desktop-only calls on a GLES context.)
class OverlayRenderer {
public:
    /// Creates the program, buffers and font texture in the current GL context and current
    /// ImGui context; `ready()` tells whether that worked.
    OverlayRenderer();
    ~OverlayRenderer();
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;

    /// Whether the GL objects exist.
    bool ready() const { return m_program.id() != 0; }
    /// Why the overlay's program did not build (empty when it did).
    const std::string& error() const { return m_error; }
    /// Draws one frame's lists over the current framebuffer, leaving GL state as it found it.
    void Render(const ImDrawData& data);

private:
    ShaderProgram m_program;
    std::string m_error;
    unsigned m_vertexArray = 0;
    unsigned m_vertexBuffer = 0;
    unsigned m_indexBuffer = 0;
    unsigned m_fontTexture = 0;
    int m_projection = -1;
    int m_texture = -1;
};

} // namespace pa
