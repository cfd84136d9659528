/*
 * Keeps one shape's vertices and indices in GL buffers and draws many copies of it per call.
 * Upload comes once, then Bind and DrawInstanced for each batch, with per-copy data read from a
 * buffer the caller supplies.
 */
#include "engine/render/gl/GpuMesh.h"

#include <cstddef>

namespace pa {

GpuMesh::~GpuMesh() {
    if (m_vertexBuffer) glDeleteBuffers(1, &m_vertexBuffer);
    if (m_indexBuffer) glDeleteBuffers(1, &m_indexBuffer);
    if (m_vertexArray) glDeleteVertexArrays(1, &m_vertexArray);
}

void GpuMesh::Upload(const MeshData& data) {
    glGenVertexArrays(1, &m_vertexArray);
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so the index buffer needs no rebinding before a draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    auto attribute = [&](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(MeshVertex, position));
    attribute(1, 3, offsetof(MeshVertex, normal));
    attribute(2, 2, offsetof(MeshVertex, uv));
    attribute(3, 3, offsetof(MeshVertex, hullNormal));
    // Attributes from 4 on advance once per instance, not per vertex; their pointers are left for
    // Bind to set.
    for (GLuint i = 4; i < 4 + kInstanceAttributes; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    m_indexCount = static_cast<GLsizei>(data.indices.size());
}

void GpuMesh::Bind(GLuint instanceBuffer, std::size_t first) const {
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto stride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));
    // GLES 3.0 draws take no base instance, so the batch's start goes into the attribute pointers
    // instead. Each attribute is 4 floats, so the third begins at base + 32 bytes.
    const std::size_t base = first * kInstanceFloats * sizeof(float);
    for (GLuint i = 0; i < kInstanceAttributes; ++i) {
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
    }
}

// Bind must have run first; the null pointer means offset 0 in the bound index buffer.
void GpuMesh::DrawInstanced(int count) const {
    glDrawElementsInstanced(GL_TRIANGLES, m_indexCount, GL_UNSIGNED_SHORT, nullptr, count);
}

} // namespace pa
