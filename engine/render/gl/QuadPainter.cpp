/*
 * Collects textured quads as plain triangles in one vertex stream, cut into runs that share a
 * texture and an alpha mode. In a frame, Clear comes first, then each pass calls StartPass and
 * wraps its Quad calls in Begin and End; after a single Upload, Draw issues one call per non-empty
 * run in the range it is given. Run indices from StartPass and runCount mark out a pass's range
 * and hold only until the next Clear.
 */
#include "engine/render/gl/QuadPainter.h"

#include "engine/render/gl/ShaderSources.h"
#include "engine/render/pass/FrameContext.h"

#include <glm/gtc/type_ptr.hpp>

namespace pa {

namespace {
constexpr int kQuadFloats = 9; // position xyz, uv, colour rgba
} // namespace

QuadPainter::~QuadPainter() {
    if (m_buffer) glDeleteBuffers(1, &m_buffer);
    if (m_array) glDeleteVertexArrays(1, &m_array);
}

bool QuadPainter::Build(std::string& error) {
    if (!m_program.Build("quad", shaders::kQuadVertex, shaders::kQuadFragment, error)) return false;
    m_uniforms = {m_program.Uniform("uViewProjection"), m_program.Uniform("uTexture"),
                  m_program.Uniform("uAlphaOnly")};
    glGenBuffers(1, &m_buffer);
    glGenVertexArrays(1, &m_array);
    glBindVertexArray(m_array);
    // The attribute pointers below record the buffer bound here. Upload later replaces the storage
    // but keeps the same buffer name, so the vertex array stays valid from frame to frame.
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    // Offsets 0, 3 and 5 floats must follow the order in which Vertex writes position, uv and
    // colour.
    const auto stride = static_cast<GLsizei>(kQuadFloats * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void QuadPainter::Clear() {
    m_vertices.clear();
    m_runs.clear();
    m_passStart = 0;
}

std::size_t QuadPainter::StartPass() {
    m_passStart = m_runs.size();
    return m_passStart;
}

void QuadPainter::Begin(GLuint texture, bool alphaOnly) {
    // Comparing with m_passStart keeps a new pass from extending the previous pass's run, even
    // when texture and mode agree.
    if (m_runs.size() > m_passStart && m_runs.back().texture == texture &&
        m_runs.back().alphaOnly == alphaOnly)
        return;
    m_runs.push_back({texture, alphaOnly, m_vertices.size() / kQuadFloats, 0});
}

void QuadPainter::Vertex(const Vec3& p, Vec2 uv, const Color& c) {
    m_vertices.insert(m_vertices.end(), {p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
}

void QuadPainter::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Vec2 uvA,
                       Vec2 uvC, const Color& color) {
    // Two triangles a-b-c, a-c-d.
    Vertex(a, uvA, color);
    // The corners b and d mix the two given uvs: with uvA (0, 0) and uvC (1, 1), b gets (1, 0) and
    // d gets (0, 1).
    Vertex(b, {uvC.x, uvA.y}, color);
    Vertex(c, uvC, color);
    Vertex(a, uvA, color);
    Vertex(c, uvC, color);
    Vertex(d, {uvA.x, uvC.y}, color);
}

void QuadPainter::End() {
    // Needs an earlier Begin, since back() on an empty list is undefined. The count is measured
    // from the run's start, so a joined run covers its older quads too: first 6 with 18 vertices
    // in the stream gives 12.
    Run& run = m_runs.back();
    run.count = static_cast<int>(m_vertices.size() / kQuadFloats - run.first);
}

void QuadPainter::Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(float)),
                 m_vertices.data(), GL_STREAM_DRAW);
}

int QuadPainter::Draw(const FrameContext& frame, std::size_t from, std::size_t to) const {
    glUseProgram(m_program.id());
    glUniformMatrix4fv(m_uniforms.viewProjection, 1, GL_FALSE,
                       glm::value_ptr(frame.viewProjection));
    glUniform1i(m_uniforms.texture, 0);
    glBindVertexArray(m_array);
    int calls = 0;
    for (std::size_t i = from; i < to; ++i) {
        const Run& run = m_runs[i];
        // A Begin and End with no quad between them leave an empty run, which costs no draw call.
        if (run.count == 0) continue;
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glUniform1i(m_uniforms.alphaOnly, run.alphaOnly ? 1 : 0);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), run.count);
        ++calls;
    }
    return calls;
}

} // namespace pa
