#pragma once

#include "engine/core/Math.h"
#include "engine/render/gl/ShaderProgram.h"

#include <string>
#include <vector>

namespace pa {

struct FrameContext;

/// Draws coloured, textured quads in world space: decal stamps, line bands, label glyphs. The
/// passes append runs to one stream, uploaded once a frame, and draw their runs out of it.
class QuadPainter {
public:
    /// Builds the program and its vertex array in the current GL context; false with `error` set.
    bool Build(std::string& error);
    ~QuadPainter();

    /// Empties the stream for a new frame.
    void Clear();
    /// Starts a pass's runs and returns the index of its first; runs never join across passes,
    /// so each pass draws only its own quads.
    std::size_t StartPass();
    /// Starts quads drawn with a texture (its red channel as coverage when alphaOnly); they join
    /// the pass's last run when that run uses the same.
    void Begin(GLuint texture, bool alphaOnly);
    /// Appends the quad a-b-c-d with uvs from uvA (at a) to uvC (at c).
    void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Vec2 uvA, Vec2 uvC,
              const Color& color);
    /// Ends the quads started by Begin.
    void End();
    /// Runs made so far (the end of the pass that made the last one).
    std::size_t runCount() const { return m_runs.size(); }
    /// Sends the frame's quads to the GPU.
    void Upload();
    /// Draws runs [from, to) blended; returns the draw calls issued.
    int Draw(const FrameContext& frame, std::size_t from, std::size_t to) const;

private:
    struct Run {
        GLuint texture = 0;
        bool alphaOnly = false;
        std::size_t first = 0; // vertex index
        int count = 0;
    };
    struct Uniforms {
        GLint viewProjection = -1, texture = -1, alphaOnly = -1;
    };
    void Vertex(const Vec3& p, Vec2 uv, const Color& c);

    ShaderProgram m_program;
    Uniforms m_uniforms;
    GLuint m_array = 0;
    GLuint m_buffer = 0;
    std::vector<float> m_vertices;
    std::vector<Run> m_runs;
    std::size_t m_passStart = 0;
};

} // namespace pa
