/*
 * Collects spots as groups of eight floats in one vector, copies them to a GPU buffer and draws
 * ranges of them as instances of a shared four-corner quad. A frame goes Clear, Add, Upload, then
 * Draw, since Draw reads only what the last Upload sent. Build must have succeeded first, as it
 * creates the program, the vertex array and both buffers.
 */
#include "engine/render/gl/SpotPainter.h"

#include "engine/render/gl/ShaderSources.h"
#include "engine/render/pass/FrameContext.h"

#include <glm/gtc/type_ptr.hpp>

namespace pa {

namespace {
constexpr int kSpotFloats = 8; // centre xyz, size, colour rgba
} // namespace

SpotPainter::~SpotPainter() {
    GLuint buffers[] = {m_corners, m_buffer};
    for (GLuint b : buffers) {
        // Ids stay 0 until Build creates them, so a painter whose program failed to build has
        // nothing to delete here.
        if (b) glDeleteBuffers(1, &b);
    }
    if (m_array) glDeleteVertexArrays(1, &m_array);
}

bool SpotPainter::Build(std::string& error) {
    if (!m_program.Build("spot", shaders::kSpotVertex, shaders::kSpotFragment, error)) return false;
    m_uniforms = {m_program.Uniform("uViewProjection"), m_program.Uniform("uRight"),
                  m_program.Uniform("uUp"), m_program.Uniform("uShadow")};
    glGenBuffers(1, &m_buffer);
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &m_array);
    glBindVertexArray(m_array);
    glGenBuffers(1, &m_corners);
    glBindBuffer(GL_ARRAY_BUFFER, m_corners);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Divisor 1 moves inputs 1 and 2 on once per spot, while input 0 runs through the corners.
    // Their pointers are left to Draw, because they depend on the range.
    for (GLuint i = 1; i < 3; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

std::size_t SpotPainter::Add(const Vec3& centre, float size, const Color& color) {
    // With three spots stored there are 24 floats, so the next one gets index 24 / 8 = 3.
    const std::size_t index = m_spots.size() / kSpotFloats;
    m_spots.insert(m_spots.end(),
                   {centre.x, centre.y, centre.z, size, color.r, color.g, color.b, color.a});
    return index;
}

void SpotPainter::Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_spots.size() * sizeof(float)),
                 m_spots.data(), GL_STREAM_DRAW);
}

int SpotPainter::Draw(const FrameContext& frame, std::size_t first, std::size_t count,
                      const Vec3& right, const Vec3& up, bool shadow) const {
    if (count == 0) return 0;
    glUseProgram(m_program.id());
    glUniformMatrix4fv(m_uniforms.viewProjection, 1, GL_FALSE,
                       glm::value_ptr(frame.viewProjection));
    glUniform3fv(m_uniforms.right, 1, glm::value_ptr(right));
    glUniform3fv(m_uniforms.up, 1, glm::value_ptr(up));
    glUniform1i(m_uniforms.shadow, shadow ? 1 : 0);
    glBindVertexArray(m_array);
    // A pointer call records the buffer bound at that moment, so m_buffer has to be bound before
    // the two below.
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    const auto stride = static_cast<GLsizei>(kSpotFloats * sizeof(float));
    // The range starts through the byte offset: first = 10 gives 10 * 8 * 4 = 320, with the
    // colours at 336.
    const std::size_t base = first * kSpotFloats * sizeof(float);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + 4 * sizeof(float)));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
    return 1;
}

} // namespace pa
