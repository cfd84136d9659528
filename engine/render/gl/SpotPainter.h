#pragma once

#include "engine/core/Math.h"
#include "engine/render/gl/ShaderProgram.h"

#include <string>
#include <vector>

namespace pa {

struct FrameContext;

/// Draws soft round spots instanced: blob shadows lying on the ground, particles facing the
/// camera. The passes append spots to one stream, uploaded once a frame, and draw their ranges.
class SpotPainter {
public:
    /// Builds the program and the corner quad in the current GL context; false with `error` set.
    bool Build(std::string& error);
    ~SpotPainter();

    /// Empties the stream for a new frame.
    void Clear() { m_spots.clear(); }
    /// Appends one spot; returns its index in the stream.
    std::size_t Add(const Vec3& centre, float size, const Color& color);
    /// Sends the frame's spots to the GPU.
    void Upload();
    /// Draws `count` spots from `first` spread along right and up; shadows fade as blobs, other
    /// spots as round dots. Returns the draw calls issued.
    int Draw(const FrameContext& frame, std::size_t first, std::size_t count, const Vec3& right,
             const Vec3& up, bool shadow) const;

private:
    struct Uniforms {
        GLint viewProjection = -1, right = -1, up = -1, shadow = -1;
    };

    ShaderProgram m_program;
    Uniforms m_uniforms;
    GLuint m_corners = 0;
    GLuint m_array = 0;
    GLuint m_buffer = 0;
    std::vector<float> m_spots;
};

} // namespace pa
