/*
 * Streams world-space triangle surfaces through one shared vertex array and draws them with a mesh
 * program the caller has already selected. The GL objects are made on the first draw that has
 * surfaces. Every surface is interleaved into a reused CPU buffer, uploaded and drawn by itself,
 * while the program's per-instance inputs are fed constant values in place of an instance buffer.
 */
#include "engine/render/gl/SurfaceBatch.h"

#include "engine/render/gl/GpuMesh.h"
#include "engine/render/gl/ImageTextures.h"

#include <iterator>

namespace pa {

namespace {
constexpr int kVertexFloats = 8; // position, normal, uv
// The mesh program's per-instance inputs start here (see GpuMesh).
constexpr GLuint kFirstInstanceAttribute = 4;
constexpr GLuint kHullAttribute = 3;
} // namespace

SurfaceBatch::~SurfaceBatch() {
    if (m_vertexBuffer) glDeleteBuffers(1, &m_vertexBuffer);
    if (m_indexBuffer) glDeleteBuffers(1, &m_indexBuffer);
    if (m_vertexArray) glDeleteVertexArrays(1, &m_vertexArray);
}

// The vertex array records the index buffer binding and the attribute layout, so Draw has to bind
// just the array to get both back. The index buffer must therefore be bound after the array.
void SurfaceBatch::Build() {
    glGenVertexArrays(1, &m_vertexArray);
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    const auto stride = static_cast<GLsizei>(kVertexFloats * sizeof(float));
    for (GLuint i = 0; i < 3; ++i) {
        static constexpr GLint kSizes[] = {3, 3, 2};
        static constexpr std::size_t kOffsets[] = {0, 3, 6};
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, kSizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(kOffsets[i] * sizeof(float)));
    }
    // The instance inputs stay disabled arrays: they read the constant values set in Draw.
    for (GLuint i = kHullAttribute; i < kFirstInstanceAttribute + GpuMesh::kInstanceAttributes; ++i)
        glDisableVertexAttribArray(i);
    glBindVertexArray(0);
}

int SurfaceBatch::Draw(const std::vector<SurfaceDraw>& surfaces, GLint modeUniform,
                       ImageTextures& images) {
    int calls = 0;
    if (!surfaces.empty()) {
        if (!m_vertexArray) Build();
        // Mode 0 is MeshMode::Lit.
        glUniform1i(modeUniform, 0);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(m_vertexArray);
        // Identity model and normal matrices: the surfaces are in world space already.
        static constexpr float kIdentity[4][4] = {
            {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        // Attributes 4 to 7 take the model matrix and 8 to 10 the normal matrix; 11 and 12 are set
        // per surface below. These constants are context state, not part of the vertex array, so
        // they are set again on every call that draws.
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttrib4fv(kFirstInstanceAttribute + c, kIdentity[c]);
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttrib4fv(kFirstInstanceAttribute + 4 + c, kIdentity[c]);
        glVertexAttrib3f(kHullAttribute, 0.0f, 1.0f, 0.0f);
        for (const SurfaceDraw& s : surfaces) {
            const std::size_t n = s.positions->size();
            // Normals and uvs may be longer than the positions, the surplus being ignored, but not
            // shorter, as the loop below reads n of each. A skipped surface adds no draw call and
            // does not mark its image as used.
            if (n == 0 || s.triangles->empty() || s.normals->size() < n || s.uvs->size() < n)
                continue;
            m_vertices.clear();
            for (std::size_t i = 0; i < n; ++i) {
                const Vec3& p = (*s.positions)[i];
                const Vec3& q = (*s.normals)[i];
                const Vec2& uv = (*s.uvs)[i];
                m_vertices.insert(m_vertices.end(), {p.x, p.y, p.z, q.x, q.y, q.z, uv.x, uv.y});
            }
            glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
            // Giving the buffer new storage for each surface leaves the data of draws already
            // issued intact, though they share one buffer name.
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(m_vertices.size() * sizeof(float)),
                         m_vertices.data(), GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(s.triangles->size() * sizeof(std::uint32_t)),
                         s.triangles->data(), GL_STREAM_DRAW);
            glVertexAttrib4f(kFirstInstanceAttribute + 7, s.color.r, s.color.g, s.color.b,
                             s.color.a);
            glVertexAttrib4f(kFirstInstanceAttribute + 8, s.emission.r, s.emission.g, s.emission.b,
                             0.0f);
            // Get returns an unchanged texture without binding it, so the bind here is needed.
            glBindTexture(GL_TEXTURE_2D, images.Get(*s.image));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(s.triangles->size()), GL_UNSIGNED_INT,
                           nullptr);
            ++calls;
        }
        glBindVertexArray(0);
        // Culling was turned off to show both sides; it is on again for whatever is drawn next.
        glEnable(GL_CULL_FACE);
    }
    return calls;
}

} // namespace pa
